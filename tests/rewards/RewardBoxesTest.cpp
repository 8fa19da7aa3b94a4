/*
 * Checks how the items of a reward box are laid out, described and handed over. BoxGrid is tested
 * alone as a plain table. The box table and the popups run on a started test player, where Advance
 * moves the clock and AnswerBoxes plays the server. The popup tests follow one pattern: open a
 * box, let time pass, tap, then compare the stage and counts with the schedule. The close callback
 * is counted, because whatever waits behind a popup must be called once, even when the box cannot
 * be shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/LocaleManager.h"
#include "engine/SceneLoader.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "profile/BoxManager.h"
#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "rewards/BoxGrid.h"
#include "rewards/LevelUpBoxController.h"
#include "rewards/QKBoxGetRewardController.h"
#include "rewards/QKGiftBoxGetRewardController.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Wraps the items in one outer item of the box type with a count of 1. The id matters for gift
// boxes, whose popup takes it as an index: 1 and 2 are used as valid here, 0 and 40 as out of
// range.
Item BoxOf(ItemType type, std::vector<Item> inside, int32_t id = 1) {
    Item box(type, 1, id);
    box.items = std::move(inside);
    return box;
}

// Ids run from 100 upwards, so no two cards in a box are the same card.
std::vector<Item> Cards(int n) {
    std::vector<Item> cards;
    for (int i = 0; i < n; ++i)
        cards.emplace_back(ItemType::Card, 1, 100 + i);
    return cards;
}

TEST(BoxGridTest, CardsAndOtherItemsAreDealtByTheirTables) {
    struct Case {
        bool cards;
        int n;
        BoxGrid grid;
    };
    // The same count gives different grids for the two kinds: four cards lie 2 by 2, four other
    // items 4 by 1. The fifth value is the scale the popup takes over as _itemTargetScale, 0.38
    // for nine cards. Only the seven-card grid sets the last, optional value.
    const Case cases[] = {
        {true, 4, {2, 2, 220, 290, 0.5f, std::nullopt}},
        {true, 7, {3, 3, 200, 290, 0.45f, 325.0f}},  // a third row keeps the seventh card
        {true, 8, {4, 2, 150, 190, 0.35f, std::nullopt}},
        {true, 9, {3, 3, 165, 200, 0.38f, std::nullopt}},
        {true, 12, {4, 3, 150, 190, 0.35f, std::nullopt}},
        {false, 4, {4, 1, 200, 190, 0.32f, std::nullopt}},
        {false, 7, {4, 2, 150, 190, 0.32f, std::nullopt}},
        {false, 8, {4, 2, 150, 190, 0.32f, std::nullopt}},
        {false, 9, {4, 3, 150, 190, 0.32f, std::nullopt}},
        {false, 12, {4, 3, 150, 190, 0.32f, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoxGrid::For(c.cards, c.n), c.grid) << (c.cards ? "cards " : "other ") << c.n;
    // The cases above sample a few counts; this sweep covers 1 to 20 for both kinds. A 3 by 2 grid
    // for seven cards would fail here, as its six cells leave one card without a place.
    for (bool cards : {true, false})
        for (int n = 1; n <= 20; ++n) {
            const BoxGrid g = BoxGrid::For(cards, n);
            EXPECT_GE(g.column * g.row, n) << "every item has a cell: " << n;
        }
}

class RewardBoxesTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
        // These labels are the words in the expected item texts further down, such as "4x\nCards".
        LocaleManager::Instance().ResetTexts({{1, "common_coins", "Coins"},
                                              {2, "common_cards", "Cards"},
                                              {3, "reward_goldencard", "Golden card"}});
    }
    size_t BoxRequests() const { return Sent("logic.logicHandler.getBoxConfig"); }
    // A failed ASSERT in here ends only this helper, not the calling test, so the test goes on to
    // its own checks.
    void AnswerBoxes(const std::string& config) {
        ASSERT_TRUE(Reply("logic.logicHandler.getBoxConfig",
                          R"({"type":"S2CGetBoxConfig","boxConfig":)" + config + "}"));
    }
    // An open cards-boom event (type 12).
    static void CardsBoomOn() {
        // The activity has to be created first, because the next statement looks it up by id 900
        // and dereferences the result to give it its record.
        ActivityManager::Instance().createOneActivity(testing::EventConfig(900, 12, "cards_boom"));
        ActivityManager::Instance().getActivity(900)->setActivityData(
            testing::EventRecord(900, 12));
    }
};

TEST_F(RewardBoxesTest, TheBoxTableIsFetchedAgainOnlyOnAHigherIsland) {
    BoxManager& boxes = BoxManager::Instance();
    boxes.init(3);
    ASSERT_EQ(BoxRequests(), 1u);
    EXPECT_EQ(connector->Last("logic.logicHandler.getBoxConfig")->body.at("islandId"), 3);
    // Box 7 covers three forms of item text: coins as a range, cards as a count, and a golden card
    // with no range at all. The range 2000, 5000, 8000 is shown by its two ends as "2,000-8,000".
    // Box 8 is a known box that holds nothing.
    AnswerBoxes(R"({"7":{"itemId":7,"itemName":"Chest","itemRandomCount":3,
        "itemRandom1":{"itemType":0,"itemRanges":[{"itemRange":[2000,5000,8000]}]},
        "itemRandom2":{"itemType":6,"itemRanges":[{"itemRange":[4,6]}],"wildCardId":12,
                       "wildCardInCount":2},
        "itemRandom3":{"itemType":10}},
        "8":{"itemId":8,"itemRandomCount":0}})");
    EXPECT_TRUE(boxes.isInit);
    boxes.init(3);
    boxes.init(2);
    EXPECT_EQ(BoxRequests(), 1u) << "the same or a lower island keeps the table";

    auto box = boxes.getRewardBox(7, false);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->itemName, "Chest");
    ASSERT_EQ(box->boxItems.size(), 3u);
    EXPECT_EQ(box->boxItems[0].itemValue, "2,000-8,000\nCoins");
    EXPECT_EQ(box->boxItems[1].itemValue, "4x\nCards");
    EXPECT_EQ(box->boxItems[1].jokeCardValue, 2);
    EXPECT_EQ(box->boxItems[2].itemValue, "Golden card");
    // The second argument raises the card count by half: 4 becomes 4 + 2 = 6.
    EXPECT_EQ(boxes.getRewardBox(7, true)->boxItems[1].itemValue, "6x\nCards") << "half again";
    // A known box without items still yields a result with an empty list, while the unknown id 9
    // yields none. Callers have to tell the two apart.
    EXPECT_TRUE(boxes.getRewardBox(8, false)->boxItems.empty());
    EXPECT_FALSE(boxes.getRewardBox(9, false));

    // The old table is dropped as soon as the higher island is asked for, so box 7 cannot be read
    // again until the new reply arrives.
    boxes.init(4);
    EXPECT_EQ(BoxRequests(), 2u) << "a higher island brings its own table";
    EXPECT_FALSE(boxes.isInit);
    EXPECT_FALSE(boxes.getRewardBox(7, false));
}

class BoxPopupTest : public RewardBoxesTest {
  protected:
    QKBoxGetRewardController* OpenBox(std::vector<Item> inside) {
        return QKBoxGetRewardController::createAndpopup(BoxOf(ItemType::Box, std::move(inside)),
                                                        Vector3{}, [this] { ++closed; });
    }
    int closed = 0;
};

TEST_F(BoxPopupTest, NineCardsAreDealtInThreeRowsAfterTheTap) {
    QKBoxGetRewardController* popup = OpenBox(Cards(9));
    ASSERT_NE(popup, nullptr);
    // The popup is destroyed when it closes, so the raw pointer must not be used after that. The
    // handle turns false instead and can still be asked.
    Handle<QKBoxGetRewardController> held(popup);
    popup->OnClick();
    EXPECT_EQ(popup->_stage, 0) << "a tap before the show ends does nothing";
    // The stages run 0 while the box appears, 1 waiting for the tap, 2 while the chest opens and
    // the cards are dealt, and 3 when a tap may close it.
    Advance(0.35);
    ASSERT_EQ(popup->_stage, 1);
    popup->OnClick();
    EXPECT_EQ(popup->_stage, 2);
    popup->OnClick();
    EXPECT_EQ(popup->_stage, 2) << "nor while the chest opens";
    Advance(0.33 + 0.5 + 0.05);
    EXPECT_EQ(popup->grid, BoxGrid::For(true, 9)) << "no plain rewards to wait for";
    EXPECT_EQ(popup->_itemTargetScale, 0.38f);
    EXPECT_EQ(popup->shownCount(), 9);
    Advance(5);
    EXPECT_EQ(popup->dealtCount(), 9u);
    ASSERT_EQ(popup->_stage, 3);
    EXPECT_EQ(closed, 0);
    popup->OnClick();
    Advance(0.5);
    EXPECT_FALSE(held);
    EXPECT_EQ(closed, 1);
}

// During the event the count starts at two thirds, 9 * 2 / 3 = 6. The label then announces the
// missing 9 - 6 = 3, and the count ends at the full nine.
TEST_F(BoxPopupTest, WithCardsBoomTheCountGrowsFromTwoThirds) {
    CardsBoomOn();
    QKBoxGetRewardController* popup = OpenBox(Cards(9));
    Advance(0.35);
    popup->OnClick();
    Advance(0.33 + 0.5 + 0.05);
    EXPECT_EQ(popup->shownCount(), 6);
    Advance(0.35);
    ASSERT_TRUE(popup->moreCardsLabel);
    EXPECT_EQ(popup->moreCardsLabel->text, "+3");
    Advance(1.5);
    EXPECT_EQ(popup->shownCount(), 9);
}

TEST_F(BoxPopupTest, OnlyTheFirstFivePlainRewardsFlyAndAChestWithoutALookStillOpens) {
    std::vector<Item> inside;
    for (int i = 0; i < 7; ++i)
        inside.emplace_back(ItemType::Coin, 100 * (i + 1));
    inside.emplace_back(ItemType::Equip, 1, 5);
    QKBoxGetRewardController* popup = OpenBox(inside);
    ASSERT_NE(popup, nullptr);
    // The box has no chest look: the tap shows its items at once.
    Node::Destroy(*popup->chest);
    // A frame of zero length follows the destroy without moving the popup's own timing on.
    Engine::Instance().Step(0);
    Advance(0.35);
    popup->OnClick();
    Advance(0.1);
    // Five of the seven coin rewards get a node. The Equip item is not a plain reward and is dealt
    // like a card, hence the dealt count of 1 below.
    EXPECT_EQ(popup->otherContentNode->childCount(), 5u);
    Advance(6);
    EXPECT_EQ(popup->dealtCount(), 1u);
    EXPECT_EQ(popup->_stage, 3);
}

TEST_F(BoxPopupTest, GiftBoxesThatCannotBeShownCloseAndCallBack) {
    struct Case {
        const char* what;
        Item box;
    };
    // Six is one above the limit of five, the smallest count that is refused.
    std::vector<Item> six(6, Item(ItemType::Coin, 10));
    const Case cases[] = {
        {"more than five items", BoxOf(ItemType::GiftBox, six, 1)},
        {"no items", BoxOf(ItemType::GiftBox, {}, 1)},
        {"a box index out of range", BoxOf(ItemType::GiftBox, {Item(ItemType::Coin, 5)}, 40)},
        {"index zero", BoxOf(ItemType::GiftBox, {Item(ItemType::Coin, 5)}, 0)},
    };
    // Nobody taps in this loop. The popup has to go away by itself within half a second and still
    // call back, or the caller would wait for good.
    for (const Case& c : cases) {
        int calls = 0;
        QKGiftBoxGetRewardController::createAndpopup(c.box, Vector3{}, [&] { ++calls; });
        Advance(0.5);
        EXPECT_FALSE(UIManager::Instance().FindUI<QKGiftBoxGetRewardController>()) << c.what;
        EXPECT_EQ(calls, 1) << c.what;
    }
}

TEST_F(BoxPopupTest, AGiftBoxClosesOnTheTapAfterItsItemsLanded) {
    int calls = 0;
    auto* popup = QKGiftBoxGetRewardController::createAndpopup(
        BoxOf(ItemType::GiftBox, {Item(ItemType::Coin, 5), Item(ItemType::Spins, 2)}, 2), Vector3{},
        [&] { ++calls; });
    ASSERT_NE(popup, nullptr);
    Handle<QKGiftBoxGetRewardController> held(popup);
    popup->onClickCollect();
    Advance(1.0);
    popup->onClickCollect();
    EXPECT_TRUE(held) << "taps before the items land do nothing";
    Advance(1.2);
    EXPECT_EQ(popup->iconCount(), 2u);
    EXPECT_EQ(popup->clickStatus, 3);
    // The second tap comes while the popup is already closing and must not call back again.
    popup->onClickCollect();
    popup->onClickCollect();
    Advance(1.0);
    EXPECT_FALSE(held);
    EXPECT_EQ(calls, 1);
}

TEST_F(BoxPopupTest, ALevelUpBoxWithoutItemsClosesAndCallsBack) {
    int calls = 0;
    Reward empty;
    LevelUpBoxController::Show(3, empty, [&] { ++calls; });
    Advance(LevelUpBoxController::kOpenSeconds + 0.05);
    EXPECT_FALSE(UIManager::Instance().FindUI<LevelUpBoxController>());
    EXPECT_EQ(calls, 1);

    // A second box replaces a first that is still open; each calls back once.
    Reward coins;
    coins.items = std::vector<Item>{Item(ItemType::Coin, 5)};
    int first = 0;
    int second = 0;
    LevelUpBoxController::Show(3, coins, [&] { ++first; });
    LevelUpBoxController::Show(3, coins, [&] { ++second; });
    // No time passes between the two Show calls, so the first callback has to run inside the
    // second Show. The second box then closes on its own within 3.1 seconds, without a tap.
    EXPECT_EQ(first, 1);
    Advance(3.1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(UIManager::Instance().FindUI<LevelUpBoxController>());
}

}  // namespace
}  // namespace tolvaro
