/*
 * Checks what the battle pass shows: first the plain calculations behind the screens (badge
 * flight, reward summary, scroll offsets), then the screens themselves. A screen test opens a pass
 * from a record, may hand it a newer record through updateActivityData, and opens the main screen
 * or the entrance icon, which play the difference as an animation. Advance runs the clock, and the
 * helpers of the fixture read nodes, labels and the input mask. The update has to come before the
 * opening, because the gain to animate is taken from it.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassBuyController.h"
#include "battlepass/BattlePassCells.h"
#include "battlepass/BattlePassDesController.h"
#include "battlepass/BattlePassEntranceController.h"
#include "battlepass/BattlePassInfoController.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "battlepass/BattlePassSummary.h"
#include "battlepass/BattlePassTestSupport.h"
#include "battlepass/BattlePassTextTipController.h"
#include "core/EventManager.h"
#include "net/messages/StoreMessages.h"
#include "store/StoreManager.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {

using testing::OpenPass;
using testing::PassConfig;
using testing::PassRecord;

// Makes one stage's reward list with a single item; the summary test stacks such lists into
// tracks.
std::vector<Item> Stage(ItemType type, int64_t count = 1) {
    Item i;
    i.itemType = type;
    i.itemCount = count;
    return {i};
}

TEST(BattlePassGainPlanTable, BadgesAndSpacingFollowTheGain) {
    struct Case {
        int32_t gain;
        int badges;
        double spacing;
        const char* lead;
    } cases[] = {{3, 3, 0.12, "+3"}, {30, 12, 0.04, "+30"}, {5, 5, 0.04, "+5"}, {4, 4, 0.12, "+4"}};
    // The number of badges follows the gain up to 12, and the spacing drops from 0.12 to 0.04
    // between gains of 4 and 5. The lead text gives the whole gain, so 30 reads +30 on just 12
    // badges.
    for (const Case& c : cases) {
        const BattlePassGainPlan plan = BattlePassGainPlan::For(c.gain);
        EXPECT_EQ(plan.badges, c.badges) << c.gain;
        EXPECT_NEAR(plan.spacing, c.spacing, 1e-9) << c.gain;
        EXPECT_EQ(plan.leadText, c.lead);
    }
}

TEST(BattlePassSummaryTable, TracksAddUpByTypeAndShowTheMostValuable) {
    // 30 stages of 100 coins and 30 of 200 make 3000 + 6000 = 9000, in a single entry.
    std::vector<std::vector<Item>> free(30, Stage(ItemType::Coin, 100));
    std::vector<std::vector<Item>> pass(30, Stage(ItemType::Coin, 200));
    BattlePassSummary coins = BattlePassSummary::Build(free, pass);
    ASSERT_EQ(coins.items.size(), 1u);
    EXPECT_EQ(coins.items[0].itemCount, 9000);

    // Two boxes that differ in id still merge into one entry of 2. Neither 3 nor 7 would be right
    // for the sum, so the entry has id 0.
    Item a = Stage(ItemType::Box)[0], b = a;
    a.itemId = 3;
    b.itemId = 7;
    BattlePassSummary chests = BattlePassSummary::Build({{a}, {b}}, {});
    ASSERT_EQ(chests.items.size(), 1u);
    EXPECT_EQ(chests.items[0].itemCount, 2);
    EXPECT_EQ(chests.items[0].itemId, 0);

    // One type more than the summary shows: items keeps all 11 entries while shown stops at 10, in
    // 5 columns. Coin is first in this input and WildCard tenth, so the order checked below comes
    // from Build and not from the input.
    const ItemType eleven[] = {ItemType::Coin,     ItemType::Shield,     ItemType::Spins,
                               ItemType::Star,     ItemType::Attack,     ItemType::Gem,
                               ItemType::Box,      ItemType::RandomCard, ItemType::DynamicCard,
                               ItemType::WildCard, ItemType::PetExp};
    std::vector<std::vector<Item>> many;
    for (ItemType t : eleven)
        many.push_back(Stage(t));
    BattlePassSummary big = BattlePassSummary::Build(many, {});
    EXPECT_EQ(big.items.size(), 11u);
    EXPECT_EQ(big.shown, 10u);
    EXPECT_EQ(big.columns, 5);
    EXPECT_EQ(big.items[0].itemType, ItemType::WildCard);
    EXPECT_EQ(big.items[1].itemType, ItemType::DynamicCard);
    EXPECT_EQ(big.items[2].itemType, ItemType::RandomCard);
    EXPECT_EQ(big.items[3].itemType, ItemType::Box);
    EXPECT_EQ(big.items[4].itemType, ItemType::Coin);
    // Keeps Coin to RandomCard; eight entries are all shown, as two rows of 4 columns.
    many.resize(8);
    BattlePassSummary eight = BattlePassSummary::Build(many, {});
    EXPECT_EQ(eight.shown, 8u);
    EXPECT_EQ(eight.columns, 4);
}

TEST(BattlePassScrollTable, TheListCentresTheStageAndShowsTheBankPastTheTrack) {
    const float view = 660;
    // Ten rows of 203 plus 120 and 20 make 2170; less the view of 660, the list can scroll by
    // 1510.
    EXPECT_FLOAT_EQ(BattlePassScroll::maxOffset(10, view), 120 + 10 * 203 - 660 + 20);
    EXPECT_FLOAT_EQ(BattlePassScroll::offsetFor(0, 9, 10, view), 0);
    EXPECT_FLOAT_EQ(BattlePassScroll::offsetFor(1, 9, 10, view), 0);
    // Away from both ends the stage is centred: its position, 831, less half the view, 330, gives
    // 501.
    EXPECT_FLOAT_EQ(BattlePassScroll::offsetFor(3, 9, 10, view), 101 + 120 + 606 + 3 + 1 - 330);
    EXPECT_FLOAT_EQ(BattlePassScroll::offsetFor(9, 9, 10, view),
                    BattlePassScroll::maxOffset(10, view));
    // 10 lies past the last index, 9, so the list goes 326 beyond its usual end, to 1836, to bring
    // the bank into view.
    EXPECT_FLOAT_EQ(BattlePassScroll::offsetFor(10, 9, 10, view),
                    BattlePassScroll::maxOffset(10, view) + 326);
}

class BattlePassScreensTest : public testing::PassTest {
  protected:
    void SetUp() override {
        PassTest::SetUp();
        // Written before any test opens a screen, since the screens are built from this bundle.
        testing::WriteShippedEventBundle("battle_pass");
    }
    // Looks the screen up afresh on each call, as tests close and reopen it; null when none is
    // open.
    static BattlePassIntroduceController* Main() {
        return UIManager::Instance().FindUI<BattlePassIntroduceController>();
    }
    static bool InputBlocked() {
        InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        return mask && mask->isForbidTouch();
    }
    // Needs an open screen, because Main() is used without a check; an index past the last row
    // throws from at().
    static BattlePassCellController* Row(int i) {
        return Main()->cellControllerList.at(static_cast<size_t>(i)).Get();
    }
    // Also false when the component is null or has no node at this path, so a check for false does
    // not prove that the node exists.
    static bool Shown(Component* c, const char* path) {
        Node* n = c ? c->node().Find(path) : nullptr;
        return n && n->activeSelf();
    }
    // Gives a marker text when the node or its Text is absent, so a wrong path fails the
    // comparison instead of crashing the test.
    static std::string TextAt(const Node& root, const char* path) {
        Node* n = root.Find(path);
        return n && n->GetComponent<Text>() ? n->GetComponent<Text>()->text : "<none>";
    }
};

TEST_F(BattlePassScreensTest, TheChainCrossesTwoThresholdsAndFillsTheBank) {
    BattlePassActivity& pass = OpenPass(PassRecord(5, 1));
    // From 5 to 55 badges the thresholds 10 and 30 are crossed. The 25 badges past 30 fill one
    // bank unit of 20, worth 50 spins, and leave 5: hence 5/20 in the header and 50/120 on the
    // bank at the end.
    ActivityData gained = PassRecord(55, 1);
    gained.bonusBankSpins = 50;
    pass.updateActivityData(gained);
    int closed = 0;
    // With true as the last argument the screen starts from the state before the gain and plays
    // its way to the new one.
    pass.openBattlePassMain([&] { ++closed; }, true);
    ASSERT_NE(Main(), nullptr);
    ASSERT_EQ(Main()->cellControllerList.size(), 3u);
    EXPECT_TRUE(InputBlocked()) << "the before-state holds the input";
    EXPECT_EQ(TextAt(Main()->node(), "Header/ProgressLabel"), "5/10");
    EXPECT_FALSE(Shown(Row(1), "FreeClaimButton")) << "row 1 drawn as before the gain";
    // Long enough for the whole chain. The screen is looked up again afterwards, which also proves
    // that the animation did not close it.
    Advance(25);
    BattlePassIntroduceController* main = Main();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->_showAnimFlag);
    EXPECT_FALSE(InputBlocked()) << "every block was lifted";
    for (int i : {1, 2}) {
        EXPECT_TRUE(Shown(Row(i), "FreeClaimButton")) << i;
        EXPECT_TRUE(Shown(Row(i), "PassClaimButton")) << i;
        EXPECT_TRUE(Shown(Row(i), "NumBack2")) << i;
        EXPECT_FLOAT_EQ(Row(i)->node().Find("Progress")->GetComponent<Image>()->fillAmount, 1) << i;
        // Another scale here would mean that an animation had left the button part way.
        EXPECT_FLOAT_EQ(Row(i)->node().Find("FreeClaimButton")->transform().scale.x, 1) << i;
    }
    EXPECT_EQ(TextAt(main->node(), "Header/ProgressLabel"), "5/20");
    EXPECT_TRUE(Shown(main, "Header/Spin")) << "in the bank the header shows the spins";
    BattlePassBonusCellController* bonus = main->bonusCellController.Get();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(TextAt(bonus->node(), "ProgressNode/Label"), "50/120");
    // 4 lies past the last row, 2, so this is the scroll position of the bank, as in the scroll
    // table above.
    EXPECT_FLOAT_EQ(main->contentOffset(),
                    BattlePassScroll::offsetFor(4, 2, 3, main->_scrollViewRectHeight));
    EXPECT_EQ(closed, 0);
    main->onClose();
    Advance(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(BattlePassScreensTest, AGainInsideOneStageMovesOnlyTheHeader) {
    // 12 and 18 both lie between 10 and 30, so no row changes state; the header goes from 12 - 10
    // = 2 to 18 - 10 = 8, out of 20.
    BattlePassActivity& pass = OpenPass(PassRecord(12));
    pass.updateActivityData(PassRecord(18));
    pass.openBattlePassMain(nullptr, true);
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(TextAt(Main()->node(), "Header/ProgressLabel"), "2/20");
    // The steps add up to 1.45 s. By then the input must be free again, far sooner than after a
    // chain that crosses thresholds.
    Advance(0.3 + 0.5 + 0.3 + 0.05 + 0.3);
    EXPECT_EQ(TextAt(Main()->node(), "Header/ProgressLabel"), "8/20");
    EXPECT_FALSE(InputBlocked());
    EXPECT_FALSE(Main()->_showAnimFlag);
}

TEST_F(BattlePassScreensTest, WithoutAGainTheScreenDrawsTheCurrentStateAndTheFirstQuestListOnce) {
    BattlePassActivity& pass = OpenPass(PassRecord(12));
    // Animation is asked for, but no newer record has come in, so there is no gain to play and
    // nothing to hold the input for.
    pass.openBattlePassMain(nullptr, true);
    EXPECT_FALSE(Main()->_showAnimFlag);
    EXPECT_FALSE(InputBlocked());
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassInfoController>(), nullptr)
        << "an animated opening does not show the quest list";
    Main()->onClose();
    Advance(1);
    // The quest list still comes up here, which shows that the animated opening before did not use
    // up its one showing.
    pass.openBattlePassMain(nullptr, false);
    auto* info = UIManager::Instance().FindUI<BattlePassInfoController>();
    ASSERT_NE(info, nullptr);
    Advance(2.1);
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassInfoController>(), nullptr)
        << "closes after 2 s";
    Main()->onClose();
    Advance(1);
    pass.openBattlePassMain(nullptr, false);
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassInfoController>(), nullptr) << "only once";
}

TEST_F(BattlePassScreensTest, APremiumClaimHidesOnlyThePremiumButton) {
    BattlePassActivity& pass = OpenPass(PassRecord(12, 1));
    pass.openBattlePassMain(nullptr, false);
    BattlePassCellController* row = Row(1);
    ASSERT_TRUE(Shown(row, "PassClaimButton"));
    // The second tap comes while the first claim is still in flight and must not send another.
    row->onClickPass();
    row->onClickPass();
    EXPECT_EQ(Sent("logic.activityHandler.claimPassReward"), 1u);
    ASSERT_TRUE(Reply("logic.activityHandler.claimPassReward",
                      R"({"type":"S2CClaimPassReward","errorCode":0,"rewardIndex":1,"passActive":1,
                          "items":[{"itemType":0,"itemCount":200}]})"));
    EXPECT_FALSE(Shown(row, "PassClaimButton"));
    EXPECT_TRUE(Shown(row, "PassFinish"));
    EXPECT_TRUE(Shown(row, "FreeClaimButton"));
    EXPECT_TRUE(pass.isClaimedReward(1, true));
}

TEST_F(BattlePassScreensTest, LocksOfferThePassOnRowZeroAndATipElsewhere) {
    // 35 badges reach rows 0 to 2 but not row 3, which needs 40, and the player does not own the
    // pass. Reached or not, rows 3 and 2 answer a tap on the lock with the tip.
    BattlePassActivity& pass = OpenPass(PassRecord(35), PassConfig({0, 10, 30, 40}));
    pass.openBattlePassMain(nullptr, false);
    // Waits out the quest list, which the first plain opening shows for 2 s.
    Advance(3);
    Row(3)->onClickLock();
    EXPECT_NE(UIManager::Instance().FindUI<BattlePassTextTipController>(), nullptr);
    Row(2)->onClickLock();
    EXPECT_EQ(UIManager::Instance().InstanceCount<BattlePassTextTipController>(), 1);
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassBuyController>(), nullptr);
    // Tapped last, because the check before it needs the purchase screen to be closed still.
    Row(0)->onClickLock();
    auto* buy = UIManager::Instance().FindUI<BattlePassBuyController>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->_rewardItems.size(), 1u);
    // All four stages of both tracks are added up: 4 x (100 + 200) = 1200 coins.
    EXPECT_EQ(buy->_rewardItems[0].itemCount, 4 * 300);
}

TEST_F(BattlePassScreensTest, TheGrantUnlocksTheTrackAndClosesThePurchaseScreen) {
    BattlePassActivity& pass = OpenPass(PassRecord(12));
    pass.openBattlePassMain(nullptr, false);
    // For a player without the pass, onActive brings up the purchase screen; the same call at the
    // end of the test must not.
    Main()->onActive();
    auto* buy = UIManager::Instance().FindUI<BattlePassBuyController>();
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(Shown(Row(1), "PassClaimButton"));
    // The pass product as the catalogue lists it, and its grant as the store hands it on.
    QKS2CGetStore store;
    store.Parse(boost::json::parse(R"({"type":"S2CGetStore","errorCode":0,"passStore":
        {"subStoreType":15,"products":[{"id":"com.test.battlepass","price":999,
         "priceText":"$9.99","items":[{"itemType":0,"itemCount":1}]}]}})"));
    StoreManager::Instance().onGetStoreResponse(store);
    const Product* product = StoreManager::Instance().getBattlePassProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->productType, Product::SubStoreType::BattlePass);
    auto grant = std::make_shared<QKS2CPurchaseGrant>();
    grant->productId = product->id;
    // The grant carries a whole record. Its badges stay at 12, so row 1 is already reached and its
    // premium button can appear as soon as the pass is owned.
    ActivityData owned = PassRecord(12, 1);
    grant->activityList = std::vector<ActivityData>{owned};
    s2cProtoParam param;
    param.QKS2CProto = grant;
    // Sent out as a server message event, so the purchase reaches the pass and the open screens
    // without a direct call to either.
    EventManager::Instance().TriggerEvent(EventManager::Keys::S2CProtoEvent, &param);
    Advance(1);
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassBuyController>(), nullptr);
    EXPECT_TRUE(pass.isPassActive());
    EXPECT_TRUE(Shown(Row(1), "PassClaimButton"));
    EXPECT_FALSE(Shown(Row(1), "Lock"));
    EXPECT_FALSE(Main()->_buyFlag);
    Main()->onActive();
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassBuyController>(), nullptr);
}

TEST_F(BattlePassScreensTest, TheIconFliesTheGainThenOpensTheScreenWhenTheStageRose) {
    BattlePassActivity& pass = OpenPass(PassRecord(5));
    Node& hud = Node::Create("Hud");
    Node* icon = pass.createEntrance(hud);
    ASSERT_NE(icon, nullptr);
    auto* entrance = icon->GetComponent<BattlePassEntranceController>();
    EXPECT_TRUE(icon->Find("redDotImage")->activeSelf()) << "stage 0's free reward waits";
    // A gain of 30 that crosses the thresholds 10 and 30, so the flight must be followed by the
    // main screen.
    pass.updateActivityData(PassRecord(35));
    EXPECT_TRUE(icon->Find("redDotImage")->activeSelf()) << "a stage rise lights the dot";
    int shown = 0;
    pass.showValueChanged([&] { ++shown; });
    EXPECT_TRUE(entrance->animating());
    EXPECT_TRUE(InputBlocked());
    // The same figures as in the gain plan table: 12 badges stand for a gain of 30.
    ASSERT_EQ(icon->Find("AnimNode")->childCount(), 12u);
    Node* lead = icon->Find("AnimNode")->GetChild(0);
    EXPECT_EQ(lead->Find("numLabel")->GetComponent<Text>()->text, "+30");
    // The flight is over by now and has used up the gain, so the same badges are not flown again.
    Advance(4);
    EXPECT_FALSE(entrance->animating());
    EXPECT_EQ(pass.getChangedValue(), 0);
    ASSERT_NE(Main(), nullptr) << "the stage rose: the screen opens with the callback";
    EXPECT_EQ(shown, 0);
    // Gives the screen time to play the stages. The callback has been passed on to it and runs
    // when it closes, not when the flight ends.
    Advance(25);
    EXPECT_FALSE(InputBlocked());
    Main()->onClose();
    Advance(1);
    EXPECT_EQ(shown, 1);
    Node::Destroy(hud);
    Advance(0.1);
}

TEST_F(BattlePassScreensTest, AnIconGoneMidGainReleasesTheInputAndGoesOn) {
    BattlePassActivity& pass = OpenPass(PassRecord(5));
    Node& hud = Node::Create("Hud");
    ASSERT_NE(pass.createEntrance(hud), nullptr);
    // 7 badges stay below the threshold of 10, so no screen would open after the flight and the
    // callback depends on the icon alone.
    pass.updateActivityData(PassRecord(7));
    int shown = 0;
    pass.showValueChanged([&] { ++shown; });
    EXPECT_TRUE(InputBlocked());
    // Takes the icon away in mid-flight. The input block and the waiting callback must not be lost
    // with it, or the game would stay locked.
    Node::Destroy(hud);
    Advance(0.1);
    EXPECT_FALSE(InputBlocked());
    EXPECT_EQ(shown, 1);
    // Runs on past the time the flight would have taken, to show that the callback is not run
    // twice.
    Advance(5);
    EXPECT_EQ(shown, 1);
}

TEST_F(BattlePassScreensTest, TheRulesIgnoreTheFirstSecondsTaps) {
    OpenPass(PassRecord(0));
    auto* rules = BattlePassDesController::createAndPopup("Activity/battle_pass/DesPopup");
    ASSERT_NE(rules, nullptr);
    // This close comes at once and is ignored. The next one comes after 0.5 + 0.6 = 1.1 s, just
    // past the first second, and works.
    rules->onClose();
    Advance(0.5);
    EXPECT_NE(UIManager::Instance().FindUI<BattlePassDesController>(), nullptr);
    Advance(0.6);
    rules->onClose();
    Advance(1);
    EXPECT_EQ(UIManager::Instance().FindUI<BattlePassDesController>(), nullptr);
}

}  // namespace
}  // namespace tolvaro
