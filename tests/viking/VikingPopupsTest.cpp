/*
 * Drives the viking event's popups by calling their tap handlers directly and letting engine time
 * pass in between. Viking() puts an event in place from a record and a config, and the popup is
 * then opened through the event or its own createAndPopup. Requests stay unanswered until a test
 * calls Reply, so leaving that out stands for a silent server. Animations and waiting states gate
 * the taps, which is why Advance often has to come before the next one. Results are read from the
 * popup, the player's coins, the event's record and the requests sent.
 */
#include <gtest/gtest.h>

#include "cards/QKDynamicCardShowController.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocaleManager.h"
#include "engine/ui/Widgets.h"
#include "sdk/PurchaseService.h"
#include "store/QKStoreCellController.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIGuider.h"
#include "viking/QKStoreVikingController.h"
#include "viking/VikingQuestBigWinController.h"
#include "viking/VikingQuestPayTableController.h"
#include "viking/VikingQuestRewardTipController.h"
#include "viking/VikingRewardListController.h"
#include "viking/VikingSectionRewardController.h"
#include "viking/VikingStartUpController.h"
#include "viking/VikingTestSupport.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.activityHandler.claimQuestReward";
constexpr const char* kFree = "logic.activityHandler.claimQuestFreeItems";

class VikingPopupsTest : public testing::VikingTest {};

// Follows the popup's click status through a whole claim: taps do nothing during the fly-in, at 1
// a tap sends the claim, and at 3 the rewards are out and a tap collects them. The callback
// reports only after that last tap and its animation.
TEST_F(VikingPopupsTest, TheQuestRewardIsClaimedOnceAndCreditedWhenCollected) {
    VikingQuestActivity& event = Viking(testing::VikingRecord(0, 2));
    std::optional<bool> failed;
    event.showRewardPopup([&](bool f) { failed = f; }, Vector3{1, 2, 0});
    auto* popup = UIManager::Instance().FindUI<VikingSectionRewardController>();
    ASSERT_NE(popup, nullptr);
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 0u) << "taps are ignored while the box flies in";
    Advance(1);
    ASSERT_EQ(popup->clickStatus(), 1);
    // The second tap falls into the wait for the reply and must not send a second claim.
    popup->onClickCollect();
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 1u);
    EXPECT_EQ(connector->Last(kClaim)->body.at("questIndex").as_int64(), 0);
    // Seven items against the five the popup can show: the credit has to come from the whole list,
    // 20,000 plus six times 1, which makes 20,006, and not from the visible cells.
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimQuestReward","errorCode":0,
        "items":[{"itemType":0,"itemCount":20000},{"itemType":0,"itemCount":1},
                 {"itemType":0,"itemCount":1},{"itemType":0,"itemCount":1},
                 {"itemType":0,"itemCount":1},{"itemType":0,"itemCount":1},
                 {"itemType":0,"itemCount":1}],
        "activityInfo":)" + testing::VikingRecordJson(1, 0) +
                                  "}"));
    EXPECT_EQ(event.getActivityData()->questIndex, 1) << "the event takes the record at once";
    Advance(5);
    ASSERT_EQ(popup->clickStatus(), 3);
    EXPECT_EQ(popup->shownRewards(), 5u) << "five of seven shown";
    popup->onClickCollect();
    Advance(20);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(*failed);
    EXPECT_EQ(Coins(), kCoins + 20006) << "all seven credited";
}

// A refusal carries the server's own balance, which replaces the local one: the coins become 4,242
// whatever they were before. The popup's callback then gets true for failed once the notice has
// been confirmed and the popup has had time to go.
TEST_F(VikingPopupsTest, ARefusedClaimTakesTheServersStateAndReportsTheFailure) {
    VikingQuestActivity& event = Viking(testing::VikingRecord(0, 2));
    std::optional<bool> failed;
    event.showRewardPopup([&](bool f) { failed = f; }, Vector3{});
    Advance(1);
    UIManager::Instance().FindUI<VikingSectionRewardController>()->onClickCollect();
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimQuestReward","errorCode":3,"coins":4242,
        "spins":0})"));
    EXPECT_EQ(Coins(), 4242);
    EXPECT_TRUE(ConfirmNotice());
    Advance(2);
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(*failed);
}

// A time-out puts the popup back to status 1 so that it can be tapped again, but the event still
// holds the quest back for a while. The tap right after the time-out therefore brings only another
// notice and the count of requests stays at 1. After 60 more seconds a tap sends the second
// request.
TEST_F(VikingPopupsTest, ATimedOutClaimWaitsForAnotherTap) {
    VikingQuestActivity& event = Viking(testing::VikingRecord(0, 2));
    event.showRewardPopup(nullptr, Vector3{});
    Advance(1);
    auto* popup = UIManager::Instance().FindUI<VikingSectionRewardController>();
    popup->onClickCollect();
    Advance(VikingQuestActivity::kClaimTimeout + 1);
    EXPECT_TRUE(ConfirmNotice());
    EXPECT_EQ(popup->clickStatus(), 1);
    // While the first claim may still be answered the same quest is not claimed again.
    popup->onClickCollect();
    Advance(0.1);
    EXPECT_EQ(Sent(kClaim), 1u);
    EXPECT_TRUE(ConfirmNotice());
    Advance(60);
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 2u);
}

TEST_F(VikingPopupsTest, AClaimAnsweredWithAnotherKindOfReplyFailsAndFreesTheNextClaim) {
    VikingQuestActivity& event = Viking(testing::VikingRecord(0, 2));
    std::vector<VikingQuestActivity::ClaimResult::Kind> results;
    ASSERT_TRUE(event.claimQuestReward(
        [&](const VikingQuestActivity::ClaimResult& r) { results.push_back(r.kind); }));
    // The error code says success, but the type belongs to the other claim. The reply still ends
    // the request as a Failure, and unlike a time-out it leaves no waiting period, so the next
    // claim goes out straight away.
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimQuestFreeItems","errorCode":0,"items":[]})"));
    EXPECT_EQ(results, std::vector<VikingQuestActivity::ClaimResult::Kind>{
                           VikingQuestActivity::ClaimResult::Kind::Failure});
    EXPECT_FALSE(event.isClaiming());
    EXPECT_TRUE(event.claimQuestReward(nullptr)) << "the claim can be tried again";
    EXPECT_EQ(Sent(kClaim), 2u);
}

TEST_F(VikingPopupsTest, TheStartUpGiftIsClaimedOnce) {
    VikingQuestActivity& event = Viking(testing::VikingRecord(0, 0, 0));
    auto* popup = VikingStartUpController::createAndPopup(&event);
    ASSERT_NE(popup, nullptr);
    popup->onClickCollect();
    popup->onClickCollect();
    EXPECT_EQ(Sent(kFree), 1u);
    std::string record = testing::VikingRecordJson(0, 0);
    ASSERT_TRUE(Reply(kFree, R"({"type":"S2CClaimQuestFreeItems","errorCode":0,
        "items":[{"itemType":0,"itemCount":10000}],"activityInfo":)" +
                                 record + "}"));
    // No further tap is needed here: after the reply the popup credits the gift and closes by
    // itself within this time.
    Advance(20);
    EXPECT_EQ(Coins(), kCoins + 10000);
    EXPECT_EQ(event.getActivityData()->freeItemsClaimed, 1);
    EXPECT_EQ(UIManager::Instance().FindUI<VikingStartUpController>(), nullptr);
}

TEST_F(VikingPopupsTest, TheStoreShowsTheEventsOffersAndClosesOnTheirPurchase) {
    // Runs with the usual three offers and with one fewer, so the number of cells has to follow
    // the event's list.
    for (int offers : {3, 2}) {
        VikingQuestActivity& event =
            Viking(testing::VikingRecord(), testing::VikingConfig(10, offers));
        auto* store = QKStoreVikingController::createAndPopup(&event);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->shownCells(), size_t(offers));
        PurchaseEventParam other;
        other.productId = "com.quillory.velmorastin.coins1";
        // The purchase event reaches the open store for products sold elsewhere too, so it has to
        // compare the product id and stay open for this one.
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnPurchaseSuccess, &other);
        Advance(1);
        EXPECT_NE(UIManager::Instance().FindUI<QKStoreVikingController>(), nullptr);
        PurchaseEventParam ours;
        // This id is among the event's offers in both rounds, with two offers as well as with
        // three.
        ours.productId = "com.quillory.velmorastin.viking2";
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnPurchaseSuccess, &ours);
        Advance(1);
        EXPECT_EQ(UIManager::Instance().FindUI<QKStoreVikingController>(), nullptr) << offers;
    }
}

TEST_F(VikingPopupsTest, TheStoresOffersShowThePlatformsPrice) {
    // The listing is put in place before the event is built, and time passes before the store
    // opens, so that the platform's answer is there when the cells are filled. Only the second
    // offer is listed; the first has to show some other price.
    sdk::PurchaseService::Instance().SetListedProduct(
        {"com.quillory.velmorastin.viking2", "3,49 €", "Coins", 3.49});
    VikingQuestActivity& event = Viking();
    Advance(0.1);  // the platform answers on a later frame
    auto* store = QKStoreVikingController::createAndPopup(&event);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->cell(0) && store->cell(1));
    EXPECT_EQ(store->cell(1)->priceLabel->text, "3,49 €");
    EXPECT_NE(store->cell(0)->priceLabel->text, "3,49 €") << "a product the platform lacks";
    store->Close();
    Advance(1);
}

TEST_F(VikingPopupsTest, ThePayTableStepsWithinItsThreePages) {
    VikingQuestActivity& event = Viking();
    bool closed = false;
    auto* table = VikingQuestPayTableController::createAndPopup(event.getPayTableTemplate(),
                                                                [&] { closed = true; });
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->page(), 1);
    // From the middle page two steps left go to 0 and stay there, since the second has nowhere to
    // go. The three steps right that follow give 1, 2 and again 2. At either end the button that
    // leads further is hidden.
    table->onLeft();
    table->onLeft();
    EXPECT_EQ(table->page(), 0);
    EXPECT_FALSE(table->node().Find("BtnLeft")->activeSelf());
    table->onRight();
    table->onRight();
    table->onRight();
    EXPECT_EQ(table->page(), 2);
    EXPECT_FALSE(table->node().Find("BtnRight")->activeSelf());
    table->Close();
    Advance(1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(VikingQuestPayTableController::createAndPopup("", nullptr), nullptr);
}

TEST_F(VikingPopupsTest, TheRewardListShowsTheChainsStagesAndHidesTheRest) {
    VikingQuestActivity& event = Viking(testing::VikingRecord(3), testing::VikingConfig(6));
    // The list's first opening starts the tutorial, so the lesson is marked finished beforehand to
    // keep its mask out of this test.
    GuideUtil::SetGuideFinished(GuideStep::VikingReward);
    auto* list = VikingRewardListController::createAndPopup(event.getRewardListTemplate(),
                                                            testing::kVikingId, nullptr);
    ASSERT_NE(list, nullptr);
    Node& root = list->node();
    // The layout has ten places but the chain only six quests, and the record stands at quest 3.
    // Stages 0 to 5 are therefore shown, while rewards are left only at 3, 4 and 5, because those
    // of the passed stages are gone. The pass lines stop at 2, the last stage passed.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(root.Find("Stage" + std::to_string(i))->activeSelf(), i < 6) << i;
        EXPECT_EQ(root.Find("Reward" + std::to_string(i))->activeSelf(), i >= 3 && i < 6) << i;
    }
    EXPECT_TRUE(root.Find("PassLine2")->activeSelf());
    EXPECT_FALSE(root.Find("PassLine3")->activeSelf());
    EXPECT_EQ(VikingRewardListController::StageState(1, 3), "stage_passed");
    EXPECT_EQ(VikingRewardListController::StageState(3, 3), "stage_current");
    EXPECT_EQ(VikingRewardListController::StageState(5, 3), "stage_unlock");
    // Stage 1 is already passed, so asking for its rewards opens nothing; stage 5 is still ahead
    // and gets its tip.
    list->onShowRewardDetail(1);
    EXPECT_EQ(UIManager::Instance().FindUI<VikingQuestRewardTipController>(), nullptr);
    list->onShowRewardDetail(5);
    auto* tip = UIManager::Instance().FindUI<VikingQuestRewardTipController>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->rewardItems().size(), 1u);
}

// The reward list's first opening points at the grand prize: a plain prize shows its tip and
// the lesson waits for the next opening; a dynamic card shows what it stands for, then the tip
// at the first stage's rewards ends the lesson.
TEST_F(VikingPopupsTest, TheRewardTutorialShowsThePrizeThenTheFirstStage) {
    // The order of the rounds matters: the coin round leaves the lesson unfinished, so the second
    // opening can start it again. With the dynamic card first, the lesson would be finished and
    // the coin round would find no mask.
    for (const bool dynamicCard : {false, true}) {
        SCOPED_TRACE(dynamicCard ? "dynamic card" : "coins");
        json::object config = testing::VikingConfig();
        // The grand prize is the reward of the chain's last quest, so only that entry is changed.
        // The card carries the items it stands for in a nested list.
        if (dynamicCard)
            config["quests"].as_array().back().as_object()["reward"] = json::array{json::object{
                {"itemType", 11},
                {"itemCount", 1},
                {"items",
                 json::array{json::object{{"itemType", 6}, {"itemCount", 1}, {"itemId", 101}}}}}};
        VikingQuestActivity& event = Viking(testing::VikingRecord(0), config);
        auto* list = VikingRewardListController::createAndPopup(event.getRewardListTemplate(),
                                                                testing::kVikingId, nullptr);
        ASSERT_NE(list, nullptr);
        Advance(1);
        const GuideMaskController* mask = UIGuider::Instance().ShownMask();
        ASSERT_NE(mask, nullptr);
        Node* prize = list->node().Find("RewardNode");
        // The tap has to land on the highlighted prize, so its position is taken from the last
        // child of the prize node as it is now laid out.
        const Vector3 at = WorldPosition(*prize->GetChild(prize->childCount() - 1));
        mask->shown()->OnPointerClick({at.x, at.y});
        Step(0);
        if (!dynamicCard) {
            EXPECT_NE(UIManager::Instance().FindUI<QKRewardTipController>(), nullptr)
                << "the prize's own tip";
            EXPECT_EQ(UIGuider::Instance().ShownMask(), nullptr);
            EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::VikingReward));
            list->Close();
            Advance(1);
            continue;
        }
        // The card's popup can be closed only after its delay, so the test waits slightly longer
        // before closing it. The lesson's next step appears after that.
        if (auto* show = UIManager::Instance().FindUI<QKDynamicCardShowController>()) {
            Advance(QKDynamicCardShowController::kClosableDelay + 0.1);
            show->onClose();
            Advance(1);
        }
        const GuideMaskWithTipController* tip = UIGuider::Instance().ShownTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->contentLabel->text, LocaleManager::L("pirate_quest_guide_4"));
        // The comparison above would also hold if the text were missing and both sides came out
        // empty, so the content is checked on its own.
        EXPECT_FALSE(tip->contentLabel->text.empty());
        const Vector3 stage = WorldPosition(*list->node().Find("Reward0"));
        // This one tap does two things: it ends the lesson for good and opens the tip of the first
        // stage's rewards.
        tip->shown()->OnPointerClick({stage.x, stage.y});
        EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::VikingReward));
        EXPECT_NE(UIManager::Instance().FindUI<VikingQuestRewardTipController>(), nullptr);
    }
}

TEST_F(VikingPopupsTest, OnATabletTheCoinsFlyFromFurtherLeft) {
    VikingQuestActivity& event = Viking();
    bool done = false;
    auto* overlay = VikingQuestBigWinController::createAndPopup(event.getBigWinTemplate(),
                                                                [&] { done = true; });
    ASSERT_NE(overlay, nullptr);
    // Which value is expected depends on the device the test runs on, so one run covers only one
    // of the two.
    const float expected = DeviceHelper::Instance().IsPad() ? -147.2f : 0.0f;
    EXPECT_FLOAT_EQ(overlay->flyCoinPosX, expected);
    // The overlay blocks touches on the panels while it plays and closes without a tap. Its
    // callback and the return of touch both have to come within the six seconds.
    EXPECT_FALSE(UIManager::Instance().canTouchPanel());
    Advance(6);
    EXPECT_TRUE(done);
    EXPECT_TRUE(UIManager::Instance().canTouchPanel());
}

}  // namespace
}  // namespace tolvaro
