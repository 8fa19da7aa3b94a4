/*
 * Checks what becomes of a claim or a spin whose answer does not come in time. SetUp puts an event
 * and its slot layer on a faked connection, and a table of cases then runs one request per row,
 * ended either by the time-out or by a dropped connection. Timed-out requests are afterwards
 * answered twice under their old id, while cut ones are followed by a new login on which nothing
 * may be sent again. The closing balance and quest record show whether the late answer was booked
 * exactly once or, after a cut, not at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "viking/VikingSpinLayer.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimQuestReward";
constexpr const char* kFree = "logic.activityHandler.claimQuestFreeItems";
constexpr const char* kSpin = "logic.activityHandler.questSpin";
constexpr int64_t kBet = 5000;

using Kind = VikingQuestActivity::ClaimResult::Kind;

// The event's claims and its slot's spin when the server answers after the time-out, answers
// twice, or the connection goes while they wait.
class VikingLateAndCutRepliesTest : public testing::VikingTest {
  protected:
    void SetUp() override {
        VikingTest::SetUp();
        // The record stands at quest 0 with progress 2, a state from which the quest's claim and
        // the start-up gift both have to be accepted. The cut cases expect to find it unchanged.
        Viking(testing::VikingRecord(0, 2, 0)).setCurrentBet(kBet);
        Node& n = Node::Create("VikingSpinLayer");
        layer = &n.AddComponent<VikingSpinLayer>();
        layer->questReels = testing::kQuestReels;
        layer->init(testing::kVikingId, nullptr);
        Step(0);
    }
    static VikingQuestActivity& Event() {
        return *VikingQuestActivity::getVikingQuestActivity(testing::kVikingId);
    }
    static bool NoticeOpen() { return UIManager::Instance().FindUI<NoticeController>() != nullptr; }

    VikingSpinLayer* layer = nullptr;
};

TEST_F(VikingLateAndCutRepliesTest, ALateReplyIsBookedOnceQuietlyAndACutRequestEndsAtOnce) {
    const std::string claimed = R"({"type":"S2CClaimQuestReward","errorCode":0,
        "items":[{"itemType":0,"itemCount":20000}],"activityInfo":)" +
                                testing::VikingRecordJson(1, 0) + "}";
    const std::string gift = R"({"type":"S2CClaimQuestFreeItems","errorCode":0,
        "items":[{"itemType":0,"itemCount":10000}],"activityInfo":)" +
                             testing::VikingRecordJson(0, 2) + "}";
    // The server's total after taking the bet and paying a win of 12,500.
    const std::string spun = R"({"type":"S2CQuestSpin","errorCode":0,"seq":1,"coins":1007500,
        "spinResult":{"item":{"itemType":300,"itemCount":250},"bet":5000,
        "targetIndices":[3,3,0],"symbolIds":[2105,2105,2105],"reelsId":3},"activityInfo":)" +
                             testing::VikingRecordJson(0, 1) + "}";
    struct Case {
        const char* name;
        const char* route;
        std::string reply;
        bool cut;  // the connection goes instead of the time-out
        // What the player holds once the dust settles, and the event's record.
        int64_t coins;
        int32_t questIndex, questParam;
    };
    // In the late spin the win is 250 percent of the 5,000 bet, so 12,500. A start of 1,000,000
    // less 5,000 plus 12,500 gives the server's 1,007,500, which replaces the local balance. The
    // claims carry amounts to add instead, so booking one twice would show here as an extra 20,000
    // or 10,000.
    const Case cases[] = {
        {"the quest's claim answered late", kClaim, claimed, false, kCoins + 20000, 1, 0},
        {"the start-up gift answered late", kFree, gift, false, kCoins + 10000, 0, 2},
        {"a spin answered late: the bet came back, then the server's total", kSpin, spun, false,
         1007500, 0, 1},
        {"the quest's claim cut", kClaim, claimed, true, kCoins, 0, 2},
        {"the start-up gift cut", kFree, gift, true, kCoins, 0, 2},
        {"a spin cut: the bet comes back", kSpin, spun, true, kCoins, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets up only once per test, so the loop does it by hand for each row.
        // Without this the coins, the record and the pending request of one case would leak into
        // the next.
        TearDown();
        SetUp();
        // Stays empty until the callback runs, so comparing it with Timeout below also proves that
        // the callback came.
        std::optional<Kind> claim;
        auto record = [&claim](const VikingQuestActivity::ClaimResult& r) { claim = r.kind; };
        const bool spin = std::string(c.route) == kSpin;
        if (spin)
            layer->Spin();
        else if (std::string(c.route) == kClaim)
            ASSERT_TRUE(Event().claimQuestReward(record));
        else
            ASSERT_TRUE(Event().claimFreeItems(record));
        const auto* sent = connector->Last(c.route);
        ASSERT_NE(sent, nullptr);
        // Both late answers have to name this very request, so its id is kept before the request
        // ends.
        const uint32_t id = sent->id;

        // After a cut only a tenth of a second passes, so the end of the request comes from the
        // lost connection and not from waiting out the time-out.
        if (c.cut) {
            connector->RaiseState(NetWorkState::DISCONNECTED);
            Advance(0.1);
        } else {
            Advance(spin ? VikingQuestActivity::kSpinTimeout + 0.5
                         : VikingQuestActivity::kClaimTimeout + 0.5);
        }
        // Ended at once, as a time-out the player is told of; a spin gives its bet back.
        if (spin) {
            EXPECT_EQ(layer->netState(), VikingSpinLayer::NetState::TimeOut);
            // The notice has to be closed here, because the check after the late answers expects
            // none to be open.
            EXPECT_TRUE(ConfirmNotice());
            Advance(8);
            EXPECT_EQ(layer->getSlotState(), HSlotState::ready);
            EXPECT_EQ(Coins(), kCoins);
        } else {
            EXPECT_EQ(claim, Kind::Timeout);
            EXPECT_FALSE(Event().isClaiming());
        }

        if (!c.cut) {
            // Answered twice after the time-out: applied once, without a popup.
            connector->AnswerKeeping(id, Obj(c.reply));
            connector->AnswerKeeping(id, Obj(c.reply));
            Advance(5);
            EXPECT_FALSE(NoticeOpen());
        }
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Event().getActivityData()->questIndex, c.questIndex);
        EXPECT_EQ(Event().getActivityData()->questParam, c.questParam);
        EXPECT_EQ(layer->lastWin(), 0) << "a late spin is never presented";
        if (c.cut) {
            // Nothing of it goes again after the relogin.
            testing::FakeNetConnection& next = LoginGuest();
            EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
            Advance(1);
            EXPECT_EQ(next.Last(c.route), nullptr);
        }
    }
}

}  // namespace
}  // namespace tolvaro
