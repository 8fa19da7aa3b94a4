/*
 * Sends an open, a revive and a quit through one table of cases and breaks the reply of each in
 * two ways: it comes after the time-out, twice, or the connection drops first. Either way the
 * request must end with a notice and without its callback. A late reply then changes the run
 * silently, and the notice's button only passes the result on. After a cut nothing has changed,
 * and the button sends the request again over the new connection. The callback given at the start
 * has to run exactly once on both paths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/EventManager.h"
#include "profile/HProfileManager.h"
#include "voyage/VoyageTestSupport.h"

namespace tolvaro {
namespace {

using testing::kOpenRoute;
using testing::kQuitRoute;
using testing::kReviveRoute;

// The run's three requests when the server answers after the time-out, answers twice, or the
// connection goes while they wait.
class VoyageLateAndCutRepliesTest : public testing::VoyageTest {
  protected:
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
};

TEST_F(VoyageLateAndCutRepliesTest, ALateReplyIsAppliedOnceQuietlyAndACutRequestEndsAtOnce) {
    using Send = std::function<void(VoyageTreasureActivity&, std::function<void()>)>;
    // The three senders share one signature, so the table can drive requests that take different
    // arguments through the same loop.
    const Send open = [](VoyageTreasureActivity& v, std::function<void()> done) {
        v.openDiceCup(std::move(done));
    };
    const Send revive = [](VoyageTreasureActivity& v, std::function<void()> done) {
        v.revive(std::move(done));
    };
    const Send quit = [](VoyageTreasureActivity& v, std::function<void()> done) {
        v.quitActivity(VoyageTreasureActivity::QuitType::GiveUp, std::move(done));
    };
    // The run starts on stage 4, so a stage of 5 shows that the reply was applied. The 100 coins
    // belong to the run's bank, which is why the purse is still expected to hold 1,000.
    const char* opened = R"({"type":"S2COpenDiceCup","errorCode":0,"stage":5,
        "item":{"itemType":0,"itemCount":100},"items":[{"itemType":0,"itemCount":1}]})";
    // Paid 300 of 1,000; the server's purse agrees.
    const char* revived = R"({"type":"S2CReviveVoyage","errorCode":0,"stage":5,"coins":700,
        "item":{"itemType":0,"itemCount":50},"items":[{"itemType":0,"itemCount":1}]})";
    // The 500 coins are the quit's rewards and are not in the purse when the quit is taken; the
    // case expects 1,000 there.
    const char* quitted = R"({"type":"S2CQuitVoyage","errorCode":0,
        "items":[{"itemType":0,"itemCount":500}]})";
    struct Case {
        const char* name;
        const char* route;
        Send send;
        const char* reply;
        bool cut;
        // Afterwards: the player's coins, the run's stage and whether the quit was taken.
        int64_t coins;
        int32_t stage;
        bool quitDone;
    };
    // The cut cases expect the starting values, 1,000 coins, stage 4 and no quit, because they are
    // compared before the request is sent again.
    const Case cases[] = {
        {"an open answered late", kOpenRoute, open, opened, false, 1000, 5, false},
        {"a revive answered late pays once", kReviveRoute, revive, revived, false, 700, 5, false},
        {"a quit answered late", kQuitRoute, quit, quitted, false, 1000, 4, true},
        {"an open cut", kOpenRoute, open, opened, true, 1000, 4, false},
        {"a revive cut", kReviveRoute, revive, revived, true, 1000, 4, false},
        {"a quit cut", kQuitRoute, quit, quitted, true, 1000, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture. The framework has already called SetUp and will call
        // TearDown at the end, so this order keeps the two paired. The coins and the voyage must
        // be set after it.
        TearDown();
        SetUp();
        HProfileManager::Instance().SetCoins(1000);
        VoyageTreasureActivity& voyage = Voyage(4);
        int calls = 0;
        c.send(voyage, [&calls] { ++calls; });
        ASSERT_NE(LastSent(c.route), nullptr);
        // The late reply has to name this very request, so its id is kept before the time-out ends
        // the wait.
        const uint32_t id = LastSent(c.route)->id;
        if (c.cut) {
            // A lost connection must end the request within a tenth of a second, without waiting
            // for the time-out.
            connector->RaiseState(NetWorkState::DISCONNECTED);
            Advance(0.1);
        } else {
            Advance(VoyageTreasureActivity::kRequestTimeout + 0.5);
        }
        // Ended at once with the time-out notice; nothing applied yet.
        ASSERT_NE(Notice(), nullptr);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(voyage.isRequesting());
        if (!c.cut) {
            // The same reply is given twice under one id. The second copy must change nothing: the
            // revive takes the purse from 1,000 to 700 and leaves it there.
            connector->AnswerKeeping(id, Obj(c.reply));
            connector->AnswerKeeping(id, Obj(c.reply));
            Advance(1);
            EXPECT_EQ(calls, 0) << "a late reply is applied without telling the screen";
            // The notice's button hands the applied reply on instead of asking again.
            Notice()->onClickYes();
            Advance(1);
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(Notice(), nullptr);
            // The count of one shows that the button did not send the request a second time, which
            // for a revive would mean paying again.
            EXPECT_EQ(Sent(c.route), 1u);
        }
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(voyage.getActivityData()->stage, c.stage);
        EXPECT_EQ(voyage.hasQuit(), c.quitDone);
        if (c.cut) {
            // Not sent again by the relogin; the notice's button asks again, once.
            testing::FakeNetConnection& next = LoginGuest();
            // The reconnect event is raised by hand after the login, and a second passes, to show
            // that neither of them repeats the request without the player's tap.
            EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
            Advance(1);
            EXPECT_EQ(next.Last(c.route), nullptr);
            ASSERT_NE(Notice(), nullptr);
            Notice()->onClickYes();
            ASSERT_NE(next.Last(c.route), nullptr);
            EXPECT_TRUE(next.Answer(next.Last(c.route)->id, Obj(c.reply)));
            Advance(1);
            // The callback handed over before the cut survives it and is run by the reply to the
            // repeated request.
            EXPECT_EQ(calls, 1);
        }
    }
}

}  // namespace
}  // namespace tolvaro
