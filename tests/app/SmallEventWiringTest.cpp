/*
 * Runs the album and the check queues against live events to show that the event wiring joins
 * them. The golden trade fixture opens a trade event and reads back which cards the album gives as
 * spare. The check fixture opens a coupon or an island master event, starts the login or the
 * new-island checks, then taps or closes the popups that hold the queue until it ends. Both
 * fixtures install the wiring after their base SetUp and undo it in TearDown, because its hooks
 * outlive a test and would otherwise carry over into the next one.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/EventWiring.h"
#include "app/checks/CheckManager.h"
#include "cards/CardManager.h"
#include "cards/QKCardForChestIntroduceController.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/CouponActivity.h"
#include "events/EventTestSupport.h"
#include "events/GoldenCardTradeActivity.h"
#include "events/IslandMasterActivity.h"
#include "model/GoToNextIslandEventParam.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "social/QKGiftsController.h"
#include "social/SocialServices.h"
#include "support/CardTestSupport.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

using Queue = CheckManager::Queue;

// What the event wiring sets outside the tables the test isolation resets.
void ResetEventWiring() {
    // Assigning an empty value drops whatever was stored there, and the null arguments below do
    // the same for their hooks. A new hook set by the wiring has to be cleared here too unless a
    // base TearDown already does it.
    LogManager::services() = {};
    QKRewardTipController::SetItemToActivityTip(nullptr);
    UIUtil::SetActivityItemDesLookup(nullptr);
    GoldenCardTradeActivity::SetIntroduceOpener(nullptr);
}

// The album of a player on island 4 holding two copies of the golden card 409, with the live
// events connected as the client connects them.
class GoldenTradeWiringTest : public testing::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(4);
        LoginGuest();
        LoadPlayer(4, {{402, 2}, {409, 2}});
        InstallEventWiring();
    }
    void TearDown() override {
        // The hooks are cleared first, so none is still installed while the events and the player
        // are torn down.
        ResetEventWiring();
        ActivityManager::Release();
        CardTest::TearDown();
    }
};

// The player holds 402 and 409 twice, so 402 is spare in all four cases and 409 depends on the
// trade. The list {109, 409} adds only 409, since the player has no 109; the list {309} adds
// nothing.
TEST_F(GoldenTradeWiringTest, TheAlbumSparesAGoldenCardOnlyWhileAnOpenTradeListsIt) {
    struct Case {
        const char* what;
        std::optional<std::vector<int32_t>> listed;  // none: no trade event
        bool open;
        std::optional<std::vector<int32_t>> tradable;
        std::vector<int32_t> spare;
    } cases[] = {
        {"no trade", std::nullopt, true, std::nullopt, {402}},
        {"an open trade listing 409",
         std::vector<int32_t>{109, 409},
         true,
         std::vector<int32_t>{109, 409},
         {402, 409}},
        {"an open trade listing other cards",
         std::vector<int32_t>{309},
         true,
         std::vector<int32_t>{309},
         {402}},
        {"a closed trade listing 409", std::vector<int32_t>{409}, false, std::nullopt, {402}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the event of the case before, so that each case starts without a trade and event
        // 11 can be opened afresh.
        ActivityManager::Release();
        if (c.listed) {
            boost::json::array cards;
            for (int32_t id : *c.listed)
                cards.emplace_back(id);
            // Whether the trade is open comes from the record, not from the configuration: the
            // closed case still lists 409 and differs only in its status.
            testing::OpenEvent(11, ActivityType::GOLDEN_TRADE, "golden_trade",
                               {{"tradableGoldenCards", cards}},
                               testing::EventRecord(11, ActivityType::GOLDEN_TRADE, c.open));
        }
        // No trade and a closed trade both give no value at all, which differs from an empty list.
        EXPECT_EQ(Cards().getTradableGoldenCards(), c.tradable);
        std::vector<int32_t> spare;
        for (const TableCard* row : Cards().getSpareCards())
            spare.push_back(row->id);
        // The comparison includes the order, so 402 has to come before 409.
        EXPECT_EQ(spare, c.spare);
    }
}

// A logged-in player on island 4 whose check queues show the coupon and the island master, with
// the event wiring of the client's composition and the events' shipped artwork in the download
// cache.
class SmallEventChecksTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(4);
        InstallEventWiring();
        // Called for its effect, as the result is dropped. CompleteIsland raises its event before
        // it asks for the manager itself, so the manager is fetched here ahead of that event.
        CheckManager::Instance();
    }
    void TearDown() override {
        ResetEventWiring();
        PlayerTest::TearDown();
    }
    // The 20 in couponPercent is what the introduction later prints as "20%". Casting to a
    // reference throws if the opened event is of another type, so a wrong maker fails here and not
    // at a later call.
    static CouponActivity& Coupon() {
        boost::json::object config{
            {"couponPercent", 20},
            {"couponCountLimit", 3},
            {"couponProducts", {{{"subStoreType", 1}, {"products", {"com.x.coins1"}}}}}};
        return dynamic_cast<CouponActivity&>(
            testing::OpenEvent(17, ActivityType::COUPON, "coupon", config));
    }
    // The 700 coins configured here match the amount the test passes to CompleteIsland.
    static void IslandMaster() {
        boost::json::object config{
            {"islandMasterReward",
             {{"reason", 11}, {"items", {{{"itemType", 0}, {"itemCount", 700}}}}}}};
        testing::OpenEvent(14, ActivityType::ISLAND_MASTER, "island_master", config);
    }
    // Starts the login queue and then answers its two requests, rewards first and the daily bonus
    // second. The answers hold no rewards and a bonus already claimed today, which leaves the
    // coupon as the thing under test. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void RunLoginChecks() {
        CheckManager::Instance().showAfterLoginPop([this] { ++loginEnds; });
        ASSERT_TRUE(
            Reply("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[]})"));
        ASSERT_TRUE(Reply("logic.logicHandler.getDailyBonus",
                          R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
    }
    // The island just completed, as the completion announces it, then the new island's checks.
    void CompleteIsland(int64_t masterCoins) {
        // The event must go out before the checks start, because it carries the reward they are to
        // show. The parameter lives on the stack and is passed by address, so it is valid only
        // until this helper returns.
        GoToNextIslandEventParam completed;
        Reward reward;
        reward.reason = Reward::RewardReason::IslandMaster;
        reward.items = std::vector<Item>{Item(ItemType::Coin, masterCoins)};
        completed.islandMasterReward = reward;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &completed);
        CheckManager::Instance().showSwitchIslandPopup();
    }
    static UIManager& UI() { return UIManager::Instance(); }

    // A count and not a flag, so that a queue ending twice would show as 2.
    int loginEnds = 0;
};

// The login queue stops at two screens in turn: the coupon's introduction, then the inbox. The end
// callback has to stay at 0 through both and reach 1 only after the inbox is closed.
TEST_F(SmallEventChecksTest, TheLoginChecksIntroduceTheCouponAndGoOnOnceTheInboxCloses) {
    testing::WriteShippedEventBundle("coupon");
    Coupon();
    RunLoginChecks();
    auto* intro = UI().FindUI<CouponIntroduceController>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->node().Find("PercentLabel")->GetComponent<Text>()->text, "20%");
    EXPECT_EQ(loginEnds, 0) << "the introduction holds the checks";
    Advance(1);
    // The tap goes through the input system instead of calling the close handler, so a covered or
    // inactive button fails the test.
    ASSERT_TRUE(Input::Tap(*intro->node().Find("CloseButton"))) << Input::LastMiss();
    Advance(1);
    auto* inbox = UI().FindUI<QKGiftsController>();
    ASSERT_NE(inbox, nullptr) << "a coupon not applied yet waits in the inbox";
    EXPECT_EQ(loginEnds, 0);
    inbox->Close();
    Advance(1);
    EXPECT_EQ(loginEnds, 1);
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::Login));
}

// Applying the coupon before the checks begin removes both stops, so the queue has already ended
// when the second reply is handled, with no time advanced.
TEST_F(SmallEventChecksTest, TheLoginChecksOpenNothingForAnAppliedCouponAndGoOnOnce) {
    testing::WriteShippedEventBundle("coupon");
    Coupon().applyCoupon();
    RunLoginChecks();
    EXPECT_EQ(UI().FindUI<CouponIntroduceController>(), nullptr);
    EXPECT_EQ(loginEnds, 1);
}

TEST_F(SmallEventChecksTest, TheNewIslandChecksPayTheIslandMasterOnceThenGoOn) {
    testing::WriteShippedEventBundle("island_master");
    IslandMaster();
    CompleteIsland(700);
    auto* popup = UI().FindUI<IslandMasterCompleteController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->node().Find("RewardNode")->transform().size.x, 190) << "one item";
    EXPECT_TRUE(CheckManager::Instance().Running(Queue::NewIsland));
    Advance(1);
    Node* collect = popup->node().Find("Button");
    ASSERT_TRUE(Input::Tap(*collect)) << Input::LastMiss();
    // The result is not checked, since it doesn't matter whether this tap still lands; the balance
    // below decides.
    Input::Tap(*collect);  // a second tap while the popup goes
    Advance(10);
    // 1000 coins at the start plus 700 make 1700; a second credit would give 2400.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1700) << "credited once";
    EXPECT_EQ(UI().FindUI<IslandMasterCompleteController>(), nullptr);
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::NewIsland));

    // The reward belongs to that completion: the next checks have none to show.
    CheckManager::Instance().showSwitchIslandPopup();
    EXPECT_EQ(UI().FindUI<IslandMasterCompleteController>(), nullptr);
    // They go on to the card chests' introduction, due on this island, which the player closes.
    auto* introduction = UI().FindUI<QKCardForChestIntroduceController>();
    ASSERT_NE(introduction, nullptr);
    introduction->OnOk();
    Advance(5);
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::NewIsland));
}

// The completion still announces a reward of 700, but no island master event is open. The artwork
// is written all the same, so its absence can't be the reason why no popup appears.
TEST_F(SmallEventChecksTest, WithoutAnIslandMasterTheNewIslandChecksOpenNothingAndEnd) {
    testing::WriteShippedEventBundle("island_master");
    CompleteIsland(700);
    EXPECT_EQ(UI().FindUI<IslandMasterCompleteController>(), nullptr);
    EXPECT_FALSE(CheckManager::Instance().Running(Queue::NewIsland));
    EXPECT_EQ(HProfileManager::Instance().Coins(), 1000) << "nothing is credited";
}

}  // namespace
}  // namespace tolvaro
