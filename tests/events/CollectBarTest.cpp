/*
 * Runs the slot's collect bar against a fake connection: symbols of a gain fly in, the bar fills,
 * a completed section opens the reward popup, the claim goes out and the slot goes on. Two things
 * are watched throughout: `finished`, which counts how often the slot was let go on, and the input
 * lock, which must be back at zero however the chain ends. Fixture tests begin with Start(),
 * because it opens the event and builds the slot that the other helpers reach into.
 */
#include "events/HSlotActivityController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/checks/CheckManager.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/CollectActivity.h"
#include "events/CollectActivityRewardController.h"
#include "events/EventTestSupport.h"
#include "events/RewardsBoomTipController.h"
#include "slot/SlotTestSupport.h"
#include "support/LoginChecks.h"
#include "support/NetTestSupport.h"
#include "ui/NoticeController.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {

// The route by which Claims() counts requests and by which the tests find the one to answer.
constexpr const char* kClaim = "logic.activityHandler.claimCollectActivityReward";

// The slot of a logged-in player on island 1 with 1,000 coins and a collect event whose
// sections need 100 and 200 symbols and pay 500 and 800 coins.
class CollectBarTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        ProtocolSequencer::Reset();
        recorder.Install();
        // The slot's first set-up runs no login checks here: they would show a completed
        // section's reward before the test does. With no queues listening, its moment goes on
        // at once.
        CheckManager::Release();
        connector = &LoginGuest();
    }
    // The event registry goes before the slot services, and the base fixture, set up first, is
    // torn down last.
    void TearDown() override {
        ActivityManager::Release();
        testing::ReleaseSlotServices();
        NetTest::TearDown();
    }
    static ActivityData Record(int section, int count, int max) {
        ActivityData d = testing::EventRecord(1, ActivityType::COMMON_SYMBOL_COLLECT);
        d.collectRewardIndex = section;
        d.collectCount = count;
        d.collectMax = max;
        return d;
    }
    // The event and the profile are in place before the slot is built, so its bar can show them
    // from the start. The login checks are ended afterwards, and one frame is run before a test
    // looks at the bar.
    void Start(const ActivityData& record, std::initializer_list<int> needs = {100, 200}) {
        json::array sections;
        int coins = 500;
        for (int need : needs) {
            sections.push_back(json::object{{"collectCount", need},
                                            {"item", {{"itemType", 0}, {"itemCount", coins}}}});
            coins += 300;
        }
        testing::OpenEvent(1, ActivityType::COMMON_SYMBOL_COLLECT, "candy",
                           {{"collectReward", {{"rewardsData", sections}}}}, record);
        HProfile p = testing::MakeProfile(40, 1000, 1);
        HProfileManager::Instance().SetProfile(std::move(p), 0);
        manager = &testing::MakeSlot(1);
        testing::EndLoginChecks(connector);
        UIManager::Instance();
        Step(1.0 / 60);
    }
    // The bar goes with its node, so this must not be called once a test has destroyed it.
    HSlotActivityController& Bar() const { return *manager->activityController(); }
    CollectActivity& Event() const {
        return dynamic_cast<CollectActivity&>(*ActivityManager::Instance().getActivity(1));
    }
    // A spin reply's record reaches the registry and the slot shows the gain.
    void Gain(const ActivityData& record) {
        // The callback counts in a fixture member, not a local, so it may run long after this
        // helper has returned. A failed ASSERT leaves only this helper; the calling test carries
        // on.
        ActivityManager::Instance().updateActivitys({record});
        ASSERT_TRUE(ActivityManager::Instance().showNextValueChanged([this] { ++finished; }));
    }
    static int HeldLocks() {
        // The mask may not exist yet, which counts as no lock held.
        auto& mask = UIManager::Instance().interactMask;
        return mask ? mask->refCount() : 0;
    }
    static std::string Label(const HSlotActivityController& bar) {
        return bar.activityProgressLabel->text;
    }
    // Null while no reward popup is open; some tests check for exactly that.
    static CollectActivityRewardController* Popup() {
        return UIManager::Instance().FindUI<CollectActivityRewardController>();
    }
    size_t Claims() const {
        size_t n = 0;
        for (const auto& r : connector->requests)
            n += r.route == kClaim;
        return n;
    }

    testing::SlotRecorder recorder;
    testing::FakeNetConnection* connector = nullptr;
    SlotManager* manager = nullptr;
    // Has to end at exactly 1: at 0 the slot would wait forever, at 2 it would go on twice for one
    // gain.
    int finished = 0;
};

TEST(CollectBarTables, FlightsAndFillTimes) {
    struct Case {
        int32_t changed;
        int flyCount;
        double interval;
    } flights[] = {{3, 3, 0.15}, {4, 4, 0.15}, {5, 5, 0.05}, {40, 12, 0.05}};
    // Small gains send one symbol for each one collected, while 40 is cut to 12. The interval goes
    // by the number flown: 0.15 seconds for three or four, 0.05 for five or twelve.
    for (const Case& c : flights) {
        EXPECT_EQ(HSlotActivityController::flyCountFor(c.changed), c.flyCount) << c.changed;
        EXPECT_DOUBLE_EQ(HSlotActivityController::flyIntervalFor(c.flyCount), c.interval);
    }
    // From 20 to 50 of 100 is 30 percent: 3 * sqrt(30) is about 16.4, plus 8 makes 24.4, and over
    // 60 that is about 0.41 seconds.
    EXPECT_NEAR(HSlotActivityController::fillSeconds(20, 50, 100), (3 * std::sqrt(30.0) + 8) / 60,
                1e-9);
    EXPECT_NEAR(HSlotActivityController::fillSeconds(20, 50, 100), 0.41, 0.005);
    // A start above the target fills nothing: the shortest time, never a root of a negative.
    const double back = HSlotActivityController::fillSeconds(60, 20, 100);
    EXPECT_FALSE(std::isnan(back));
    EXPECT_DOUBLE_EQ(back, 8.0 / 60);
    // A need of 0 gives no share to work out, so the shortest time is expected instead of a
    // division by zero.
    EXPECT_DOUBLE_EQ(HSlotActivityController::fillSeconds(0, 10, 0), 8.0 / 60);
}

TEST_F(CollectBarTest, TheBarShowsTheRecordAndHidesWithoutAnOpenEvent) {
    Start(Record(0, 130, 100));
    EXPECT_TRUE(Bar().shown());
    EXPECT_EQ(Label(Bar()), "100/100") << "never more than the need";
    EXPECT_FLOAT_EQ(Bar().activityProgress->fillAmount, 1);
    testing::CloseEvent(1);
    // Sent by hand after the event closes: the bar looks at the event again on this message and
    // then hides.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CollectActivityRefresh);
    EXPECT_FALSE(Bar().shown());
}

TEST_F(CollectBarTest, TheBoomItemShowsWithItsCountdownUntilTheWindowEnds) {
    constexpr int64_t kNow = 1767225600000;  // the login's server time
    ActivityData record = Record(0, 0, 100);
    record.boomSchedule = json::object{{"startTime", kNow - 1000},
                                       {"endTime", kNow + 1500},
                                       {"items", {{"0", {{"itemType", 8}, {"itemCount", 5}}}}}};
    Start(record);
    ASSERT_TRUE(Bar().rewardsBoomIcon->node().activeSelf());
    EXPECT_EQ(Bar().rewardsBoomLabel->text, "5");
    // About 1.5 seconds are left and the label shows whole seconds, so it reads 1.
    EXPECT_EQ(Bar().timeLabel->text, "00:00:01");
    EXPECT_FALSE(UIManager::Instance().ExistsUI<RewardsBoomTipController>())
        << "the claim count found at login only counts as seen";
    Advance(2);
    EXPECT_EQ(Bar().timeLabel->text, "Finished");
    EXPECT_FALSE(Bar().rewardsBoomIcon->node().activeSelf());
    EXPECT_EQ(Bar().rewardsBoomEndTime, 0);
}

TEST_F(CollectBarTest, AGainWithinTheSectionFillsTheBarWhileInputIsHeld) {
    Start(Record(0, 20, 100));
    Gain(Record(0, 50, 100));
    EXPECT_TRUE(Bar().animFlag);
    EXPECT_EQ(HeldLocks(), 1);
    Advance(1.4);  // 12 symbols have flown
    // The label gives the symbols gained, 50 - 20 = 30, not the 12 that flew.
    EXPECT_EQ(Bar().collectLabel->text, "+30");
    Advance(3);
    EXPECT_EQ(Label(Bar()), "50/100");
    EXPECT_FLOAT_EQ(Bar().activityProgress->fillAmount, 0.5f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(HeldLocks(), 0);
    EXPECT_FALSE(Bar().animFlag);
    EXPECT_EQ(Event().getChangedValue(), 0) << "the slot's after-step cleared the gain";
    EXPECT_EQ(Popup(), nullptr) << "no reward is due";
}

TEST_F(CollectBarTest, ACompletedSectionWrapsOpensTheRewardAndTheClaimPaysOnce) {
    Start(Record(0, 90, 100));
    // Both records name section 0, since the server moves on with the claim. The wrap is the
    // client's own: 130 - 100 leaves 30 towards the 200 of section 1.
    Gain(Record(0, 130, 100));
    Advance(6);
    EXPECT_EQ(Event().getCollectRewardIndex(), 1);
    EXPECT_EQ(Label(Bar()), "30/200");
    CollectActivityRewardController* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->itemList.size(), 1u);
    EXPECT_EQ(popup->itemList[0].itemCount, 500);
    EXPECT_EQ(HeldLocks(), 0) << "the player can tap the popup";
    EXPECT_EQ(finished, 0) << "the slot waits for the popup";

    // The tap proves that nothing covers the button and sends the claim. The direct call after it
    // is a second press, which must not send another.
    ASSERT_TRUE(Input::Tap(popup->collectButton->node())) << Input::LastMiss();
    popup->onClickCollect();
    EXPECT_EQ(Claims(), 1u);
    const auto* sent = connector->Last(kClaim);
    EXPECT_EQ(json::AsInt32(sent->body.at("activityId")), 1);
    // The reply splits the 500 coins into 200 and 300, so 1,000 + 500 = 1,500 only if both entries
    // are paid, and paid once. Its record puts the server in section 1 with 30 of 200, so no
    // further reward is due.
    connector->Answer(sent->id, Obj(R"({"type":"S2CClaimCollectActivityReward","errorCode":0,
        "activityInfo":{"activityId":1,"activityType":1,"activityStatus":1,
                        "activityRewardIndex":1,"collectCount":30,"collectMax":200},
        "items":[{"itemType":0,"itemCount":200},{"itemType":0,"itemCount":300}]})"));
    Advance(8);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1500) << "the reply's coins, merged, once";
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(HeldLocks(), 0);
    EXPECT_FALSE(Event().hasSectionReward());
    EXPECT_EQ(Event().getActivityData()->collectRewardIndex, 1);
    EXPECT_EQ(Event().getChangedValue(), 0);
}

TEST_F(CollectBarTest, TheEventClosingMidAnimationEndsTheChainOnceAndFreesInput) {
    Start(Record(0, 20, 100));
    Gain(Record(0, 80, 100));
    Advance(0.3);
    // Confirms that the chain is still running, so that the close below really falls in the middle
    // of it.
    ASSERT_EQ(HeldLocks(), 1);
    testing::CloseEvent(1);
    EventManager::Instance().TriggerEvent(EventManager::Keys::CollectActivityRefresh);
    // No time passes between the message and this check: the chain has to end while the message is
    // handled.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(HeldLocks(), 0);
    Advance(5);
    EXPECT_EQ(finished, 1) << "nothing of the chain runs later";
    EXPECT_EQ(HeldLocks(), 0);
}

TEST_F(CollectBarTest, TheBarGoingMidAnimationStillLetsTheSlotGoOn) {
    Start(Record(0, 20, 100));
    Gain(Record(0, 80, 100));
    Advance(0.3);
    // Bar() is no longer usable after this, so the checks below rely on the fixture's counter and
    // the UI's mask.
    Node::Destroy(Bar().node());
    Advance(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(HeldLocks(), 0);
}

TEST_F(CollectBarTest, ACompletedLastSectionEndsInThePopupInsteadOfFillingAgain) {
    // With a single section there is no next one to wrap into, so 150 must read as 100/100 and not
    // as 50/100.
    Start(Record(0, 0, 100), {100});
    Gain(Record(0, 150, 100));
    Advance(6);
    EXPECT_EQ(Event().getCollectRewardIndex(), 0);
    EXPECT_EQ(Label(Bar()), "100/100");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(HeldLocks(), 0);
    // Closing the popup without claiming has to let the slot go on as well.
    Popup()->Close();
    Advance(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(CollectBarTest, ARefusedClaimTakesTheReplysRecordAndTellsTheSlot) {
    Start(Record(0, 120, 100));
    bool isError = false;
    int calls = 0;
    // The popup is opened directly here, not by the bar, so the answer reaches this callback and
    // not `finished`.
    Event().showRewardPopup([&](bool e) {
        isError = e;
        ++calls;
    });
    // The popup ignores presses during its first second.
    Advance(1.1);
    Popup()->onClickCollect();
    connector->Answer(connector->Last(kClaim)->id,
                      Obj(R"({"type":"S2CClaimCollectActivityReward","errorCode":7,
                              "coins":4200,"spins":12})"));
    // A step of zero length handles the reply and brings up the notice without letting any time
    // pass.
    Step(0);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(calls, 0);
    notice->onClickYes();
    Advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(isError);
    // The amounts in the refusal are balances, not gains: 4,200 replaces the 1,000 instead of
    // adding to it.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 4200);
    EXPECT_EQ(HProfileManager::Instance().Spins(), 12);
}

TEST_F(CollectBarTest, ATimedOutClaimMayBeTappedAgainAfterTheNotice) {
    Start(Record(0, 120, 100));
    Event().showRewardPopup({});
    CollectActivityRewardController* popup = Popup();
    popup->onClickCollect();
    EXPECT_EQ(Claims(), 0u) << "not in the first second";
    Advance(1.1);
    popup->onClickCollect();
    // The press above sent the one claim; running just past its time limit without an answer
    // raises the notice.
    Advance(CollectActivityRewardController::kClaimTimeout + 0.1);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    popup->onClickCollect();
    EXPECT_EQ(Claims(), 1u) << "not before the notice's OK";
    notice->onClickYes();
    popup->onClickCollect();
    EXPECT_EQ(Claims(), 1u) << "not while the timed-out claim may still be answered";
    // A late answer could still settle the first claim, so a second one sent earlier could ask for
    // the same reward twice. Only after this further wait does a press count again.
    Advance(61);
    popup->onClickCollect();
    EXPECT_EQ(Claims(), 2u) << "once it can no longer be answered";
}

}  // namespace
}  // namespace tolvaro
