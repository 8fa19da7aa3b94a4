/*
 * Runs the wheel's spin and the two daily bonus claims through late, doubled and cut-off replies.
 * Each case brings a request under way, ends it by time-out or disconnect, and checks that the
 * player sees one notice and nothing stays pending. A late grant is then booked once without a
 * popup, whereas a cut request is not sent again after the next login. DailyWheelManager and
 * DailyBonusClaims hold the waiting requests, so a claim outlives the popup that started it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "rewards/DailyBonusClaims.h"
#include "rewards/DailyWheelManager.h"
#include "rewards/QKDailyBonusController.h"
#include "support/NetTestSupport.h"
#include "support/TutorialSupport.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kWheelConfig = "logic.logicHandler.getDailyWheelConfig";
constexpr const char* kRun = "logic.logicHandler.runWheel";
constexpr const char* kToday = "logic.logicHandler.claimDailyBonus";
constexpr const char* kMilestone = "logic.logicHandler.claimAccumulativeBonus";
constexpr int64_t kCoins = 1000;

using WheelRun = std::optional<DailyWheelManager::RunResult>;

// The daily wheel's spin and the daily bonus's claims when the server answers after the
// time-out, answers twice, or the connection goes while they wait.
class RewardRequestsLateAndCutTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        connector = &LoginGuest();
        testing::FinishTutorial();
        // Written straight into the profile, so the balances expected below start from a known
        // 1000.
        HProfileManager::Instance().ForTests().profile->coins = kCoins;
        HProfileManager::Instance().ForTests().profile->spinCount = 100;
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        Step(0);
    }
    // The popups go first and get a frame to finish, and only then are the managers behind them
    // released. The base class comes last. The big test also calls this between its cases.
    void TearDown() override {
        UIManager::DestroySelf();
        EffectManager::DestroySelf();
        Step(0);
        DailyWheelManager::Release();
        DailyBonusClaims::Release();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        NetTest::TearDown();
    }
    // The route must have been requested already, since the reply goes to the id of its latest
    // request. The zero-length step lets the reply take effect before the caller checks anything.
    void AnswerLast(const char* route, std::string_view reply) {
        ASSERT_NE(connector->Last(route), nullptr) << route;
        connector->Answer(connector->Last(route)->id, Obj(reply));
        Step(0);
    }
    // The popup on day 3, whose claim reaches the first milestone.
    void OpenBonus() {
        // The seven days carry no goods of their own; the coins come from the replies. Milestones
        // stand at 3 and 7 days, and the reply to today's claim raises the count to 3.
        QKDailyBonusController::createAndPopup(
            3, std::vector<std::vector<Item>>(7), 3600000, 2, 0,
            {{3, {Item(ItemType::Coin, 50000)}}, {7, {Item(ItemType::Coin, 70000)}}}, nullptr, 0);
        Advance(1.1, 0.1);
        UIManager::Instance().FindUI<QKDailyBonusController>()->onClickCollect();
    }
    static NoticeController* Notice() { return UIManager::Instance().FindUI<NoticeController>(); }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }

    testing::FakeNetConnection* connector = nullptr;
    std::vector<WheelRun> spins;
};

TEST_F(RewardRequestsLateAndCutTest, ALateReplyIsBookedOnceQuietlyAndACutRequestEndsAtOnce) {
    using Start = std::function<void()>;
    // The wheel can only run once its prices are known, so the configuration is answered first.
    // Field 4 holds 400 coins there, which agrees with the spin reply below.
    const Start freeSpin = [this] {
        AnswerLast(kWheelConfig, R"({"type":"S2CGetDailyWheelConfig","common":
            {"openIsland":1,"cdTime":86400,"buyLimitDay":2,"buyBet":10},
            "coins":{"storeItem":"wheel.gold","coins_1":100,"coins_2":200,"coins_3":300,
            "coins_4":400,"coins_5":500,"coins_6":600,"coins_7":700,"coins_8":800}})");
        ASSERT_TRUE(DailyWheelManager::Instance().runWheel(
            DailyWheelManager::WHEEL_FREE, [this](WheelRun r) { spins.push_back(r); }));
    };
    const Start today = [this] { OpenBonus(); };
    // Today's claim has to succeed first. Its reply reports three days with nothing claimed, and
    // the popup then sends the milestone claim by itself during the 2.6 seconds, without another
    // tap.
    const Start milestone = [this] {
        OpenBonus();
        AnswerLast(kToday, R"({"type":"S2CClaimDailyBonus",
            "items":[{"itemType":0,"itemCount":3000}],"accumulativeDayCount":3,
            "accumulativeClaimed":0})");
        Advance(2.6, 0.1);
    };
    const char* spun = R"({"type":"S2CRunWheel","gridIndex":4,"coins":400,
        "dailyWheel":{"runCDTime":1767229200000,"buyCountDay":0,"lastBuyTime":0}})";
    const char* claimedToday = R"({"type":"S2CClaimDailyBonus",
        "items":[{"itemType":0,"itemCount":3000}],"accumulativeDayCount":3,
        "accumulativeClaimed":0})";
    const char* claimedBox = R"({"type":"S2CClaimAccumulativeBonus",
        "items":[{"itemType":0,"itemCount":50000}],"accumulativeDayCount":3,
        "accumulativeClaimed":3})";
    struct Case {
        const char* name;
        Start start;
        const char* route;
        const char* reply;
        bool cut;
        int64_t coins;  // once the reply is booked
    };
    // Traced for the late milestone: 1000 + 50000 = 51000, without the 3000 of today's claim. For
    // the cut cases the balance must stay at 1000.
    const Case cases[] = {
        {"a free spin answered late", freeSpin, kRun, spun, false, kCoins + 400},
        {"today's claim answered late", today, kToday, claimedToday, false, kCoins + 3000},
        // Today's grant waits for the popup's presentation; the box is booked on its own.
        {"the milestone's claim answered late", milestone, kMilestone, claimedBox, false,
         kCoins + 50000},
        {"a free spin cut", freeSpin, kRun, spun, true, kCoins},
        {"today's claim cut", today, kToday, claimedToday, true, kCoins},
        {"the milestone's claim cut", milestone, kMilestone, claimedBox, true, kCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives every case a fresh player and managers; the first pass discards what the fixture
        // had set up. The start functions capture the fixture and not the connection, so they use
        // the new connector.
        TearDown();
        SetUp();
        spins.clear();
        c.start();
        ASSERT_NE(connector->Last(c.route), nullptr);
        // Remembered now, because the late reply has to carry the id of the request that has timed
        // out.
        const uint32_t id = connector->Last(c.route)->id;
        // A disconnect must end the request with no waiting, so no time passes on that branch. The
        // other one runs 10.5 seconds, enough for the time-out.
        if (c.cut)
            connector->RaiseState(NetWorkState::DISCONNECTED);
        else
            Advance(10.5, 0.5);
        Step(0);
        // Ended at once with the time-out notice; a spin tells the screen nothing came of it.
        ASSERT_NE(Notice(), nullptr);
        Notice()->onClickYes();
        Advance(1, 0.5);
        ASSERT_EQ(Notice(), nullptr);
        EXPECT_FALSE(DailyWheelManager::Instance().runPending());
        EXPECT_FALSE(DailyBonusClaims::Instance().InFlight());
        // Converted to std::string so that the texts are compared and not the two pointers. The
        // single spin result must be empty, which tells the wheel screen to stop waiting.
        if (c.route == std::string(kRun)) {
            ASSERT_EQ(spins.size(), 1u);
            EXPECT_FALSE(spins[0]);
        }
        if (!c.cut) {
            // The same id is answered twice; booking both would give 1800 instead of 1400 for the
            // spin.
            connector->AnswerKeeping(id, Obj(c.reply));
            connector->AnswerKeeping(id, Obj(c.reply));
            Advance(1, 0.5);
            EXPECT_EQ(Notice(), nullptr) << "booked without a popup";
            // At most one, since the bonus cases record no spin at all. For the spin it shows that
            // the late reply doesn't call the screen a second time.
            EXPECT_LE(spins.size(), 1u);
        }
        EXPECT_EQ(Coins(), c.coins);
        if (c.cut) {
            // Not sent again after the relogin.
            testing::FakeNetConnection& next = LoginGuest();
            // Signals the reconnect that could make waiting requests go out again. The new login
            // has its own connection, so a request found on it would be a repeat.
            EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
            Step(0);
            EXPECT_EQ(next.Last(c.route), nullptr);
        }
    }
}

// A popup closed while its claim waits loses nothing the server grants.
TEST_F(RewardRequestsLateAndCutTest, AClaimAnsweredAfterItsPopupClosedIsBookedOnce) {
    OpenBonus();
    // Closes the popup while today's claim is still unanswered.
    UIManager::Instance().FindUI<QKDailyBonusController>()->Close();
    Advance(1, 0.5);
    ASSERT_EQ(UIManager::Instance().FindUI<QKDailyBonusController>(), nullptr);
    AnswerLast(kToday, R"({"type":"S2CClaimDailyBonus","items":[{"itemType":0,"itemCount":3000}],
        "accumulativeDayCount":3,"accumulativeClaimed":0})");
    EXPECT_EQ(Coins(), kCoins + 3000);
    // The reply reaches the first milestone, but the popup that would go on to claim it is gone,
    // so no second request is sent.
    EXPECT_EQ(connector->Last(kMilestone), nullptr);
}

}  // namespace
}  // namespace tolvaro
