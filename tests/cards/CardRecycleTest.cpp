/*
 * Runs card recycling from the star arithmetic of a selection up to the chest screens, against a
 * fake connection. Spare copies of the loaded player feed a CardDataHelper, which fills a chest's
 * star cost; its card map goes out as a request, and the scripted answer changes cards, coins and
 * cool-downs. Tests that talk to the server must call Online() first, then act on a screen,
 * Step(0) to let the request out, and Answer() it by route. Time moves just through Step and
 * Advance, so time-outs, the late-reply window and countdowns are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/CardDataHelper.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardForChestController.h"
#include "cards/QKCardForChestIntroduceController.h"
#include "cards/QKCardForChestSelectCell.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardPackPopupController.h"
#include "core/EventManager.h"
#include "engine/ui/Input.h"
#include "net/messages/CardMessages.h"
#include "net/messages/StoreMessages.h"
#include "store/QKReplenishController.h"
#include "store/StoreManager.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/GuideUtil.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kRecycle = "logic.logicHandler.recycleCards";
constexpr const char* kSkip = "logic.logicHandler.skipCDForChest";
// Server time in milliseconds, as are the cool-down ends compared with it, while Advance() takes
// seconds.
constexpr int64_t kNow = 1'000'000;
// How long after its time-out a trade's reply is still booked.
constexpr double kLateWindow = 60;

// Set 1 of cards with every star level: 101 and 102 one star, 103 two, 104 and 105 three, 106
// four, 107 five; card 102 is rare.
class CardRecycleTest : public testing::CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        WriteTable("cards_en", R"([
            {"id":101,"name":"c101","unlockIslandId":1,"starLevel":1,"grade":1},
            {"id":102,"name":"c102","unlockIslandId":1,"starLevel":1,"grade":1},
            {"id":103,"name":"c103","unlockIslandId":1,"starLevel":2,"grade":1},
            {"id":104,"name":"c104","unlockIslandId":1,"starLevel":3,"grade":1},
            {"id":105,"name":"c105","unlockIslandId":1,"starLevel":3,"grade":1},
            {"id":106,"name":"c106","unlockIslandId":1,"starLevel":4,"grade":1},
            {"id":107,"name":"c107","unlockIslandId":1,"starLevel":5,"grade":5}])");
        WriteTable("cardpacks_en", R"([{"id":1,"name":"Set 1","unlockIslandId":1,"color":"rose",
            "cards":[101,102,103,104,105,106,107],"rewards":[{"itemType":2,"itemCount":100}]}])");
        // Chest 3 begins at island 5, so it stays locked for the island 2 player most tests load.
        // A range end of -1 leaves the range open.
        WriteChests(R"([
            {"boxId":1,"costStars":10,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]},
            {"boxId":2,"costStars":4,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]},
            {"boxId":3,"costStars":8,"cd":60,"maxSkipCDCount":2,"islandRange":[5,-1]}])");
    }
    static void WriteChests(const std::string& rows) {
        WriteTable("game_config", R"({"generalConfig":{"cardCollect":{"openIslandId":1}},
            "systemBool":{"card_for_chest":1},"rareCardIdList":[102],
            "cards_for_chests":{"chests":)" +
                                      rows + "}}");
        // Both caches are dropped so that the rows just written are the ones read next. A test
        // that calls this again in its body needs that too, and must do so before it opens a
        // screen.
        ConfigManager::Release();
        TableManager::ReleaseForTests();
    }
    // The helper starts from the spare copies, which are the owned ones less the copy the player
    // keeps: three owned copies of a card offer two.
    static CardDataHelper Helper(int32_t needStar) {
        return CardDataHelper(Cards().getForChestSpareCards(), needStar);
    }
    // cd is the moment the cool-down ends, not its length. skipFlag tells whether the current
    // cool-down was skipped, skipCount how many skips are used up, and skipCost what the next one
    // costs.
    static CardsForChestInfo Cooling(int64_t cd, int32_t skipFlag, int32_t skipCount,
                                     int32_t skipCost) {
        CardsForChestInfo info;
        info.cd = cd;
        info.skipFlag = skipFlag;
        info.skipCount = skipCount;
        info.skipCost = skipCost;
        return info;
    }
    // Counts over the life of the current connection, so the numbers add up within a test: a
    // second request to a route makes it 2.
    size_t Sent(const char* route) const {
        return static_cast<size_t>(
            std::count_if(connector->requests.begin(), connector->requests.end(),
                          [route](const auto& r) { return r.route == route; }));
    }
    // Answers the newest request on the route. One must have been sent already, because the result
    // of Last() is dereferenced; hence the Step(0) before each call.
    void Answer(const char* route, std::string_view text) {
        connector->Answer(connector->Last(route)->id, Obj(text));
        Step(0);
    }
    // A logged-in player on island 2 with these cards and coins.
    void Online(const std::vector<std::pair<int32_t, int32_t>>& cards, int64_t coins = 1000) {
        // Login goes first because its reply replaces the profile; cards and coins loaded earlier
        // would be lost.
        connector = &LoginGuest();
        LoadPlayer(2, cards);
        PM().SetCoins(coins);
        LoginManager::Instance().updateServerTime(kNow);
    }
    // Null until Online() sets it, so Sent() and Answer() can't be used in tests that merely call
    // LoadPlayer().
    testing::FakeNetConnection* connector = nullptr;
};

// The status comes from a static function of table row, island, chest info and time, so no screen
// is needed. The island range is decided before the cool-down, and used-up skips outweigh the
// skipped flag.
TEST_F(CardRecycleTest, ChestStatesFollowIslandCooldownAndSkips) {
    TableCardsForChest row;
    row.islandStart = 5;
    row.islandEnd = 99999;  // "islandRange": [5, -1]
    row.maxSkipCDCount = 2;
    using Cell = QKCardForChestBuyCellController;
    struct Case {
        const char* what;
        int32_t island;
        CardsForChestInfo info;
        std::string status;
    };
    // The time rows sit on the boundary: a cool-down ending exactly at kNow is over, one ending a
    // millisecond later still runs. In the last row two skips of two are used, so the chest is
    // disabled although skipFlag is set.
    const Case cases[] = {
        {"below the range", 4, {}, Cell::kLock},
        {"never recycled, first island of the range", 5, {}, Cell::kExchange},
        {"far past the range's start", 400, {}, Cell::kExchange},
        {"cool-down over", 6, Cooling(kNow, 0, 0, 30), Cell::kExchange},
        {"cooling, skip for sale", 6, Cooling(kNow + 1, 0, 1, 30), Cell::kBuy},
        {"cooling, skipped", 6, Cooling(kNow + 1, 1, 1, 30), Cell::kExchange},
        {"cooling, no skips left though skipped", 6, Cooling(kNow + 1, 1, 2, 30), Cell::kDisable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cell::StatusOf(row, c.island, c.info, kNow), c.status) << c.what;
    // The range has an upper end too: with islandEnd 7, island 8 is locked even though nothing is
    // cooling.
    row.islandEnd = 7;
    EXPECT_EQ(Cell::StatusOf(row, 8, {}, kNow), Cell::kLock);
}

// Selection works in two passes. The first adds spare copies from the lowest star level up,
// leaving out rare cards, until the cost is reached. The second hands back copies that fit into
// the excess, the highest stars first, so the total never drops below the cost.
TEST_F(CardRecycleTest, AutomaticSelectionFillsTheChestAndGivesBackTheExcess) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> owned;
        int32_t cost;
        int32_t total;
        std::vector<std::pair<int32_t, int32_t>> selected;  // card, copies
    };
    // Traced for cost 12 with one spare each of 1, 2 and 5 stars and two of 4: 1 + 2 + 4 + 4 = 11
    // is short, the 5 makes 16, and the excess of 4 returns one 4-star copy. In the first row the
    // excess is 2, too small for a 3-star copy, so the total stays at 12.
    const Case cases[] = {
        {"3 stars x4: stops at 12, nothing to give back", {{104, 5}}, 10, 12, {{104, 4}}},
        {"1 star x2 + 3 stars x3: 11, one 1-star copy back",
         {{101, 3}, {104, 4}},
         10,
         10,
         {{101, 1}, {104, 3}}},
        {"the rare card is skipped", {{102, 4}, {104, 4}}, 9, 9, {{102, 0}, {104, 3}}},
        {"not enough: every non-rare copy",
         {{101, 2}, {102, 3}, {103, 2}},
         10,
         3,
         {{101, 1}, {102, 0}, {103, 1}}},
        {"excess 3 gives back a 2-star and a 1-star copy",
         {{101, 2}, {103, 2}, {107, 3}},
         10,
         10,
         {{101, 0}, {103, 0}, {107, 2}}},
        {"excess 4 gives back one 4-star copy",
         {{101, 2}, {103, 2}, {106, 3}, {107, 2}},
         12,
         12,
         {{101, 1}, {103, 1}, {106, 1}, {107, 1}}},
        {"excess 2 from two 1-star copies", {{101, 3}, {107, 2}}, 5, 5, {{101, 0}, {107, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile is dropped per row, so that a row's cards aren't mixed with those of the row
        // before.
        HProfileManager::Release();
        LoadPlayer(2, c.owned);
        CardDataHelper helper = Helper(c.cost);
        helper.autoSelect();
        EXPECT_EQ(helper.getTotalStar(), c.total);
        // Cards listed with 0 copies matter as much as the others: they show that a rare card was
        // passed over or that a copy was given back.
        for (auto [card, copies] : c.selected)
            EXPECT_EQ(helper.getSelectCardNum(card), copies) << "card " << card;
        // Adding stays possible just while the total is below the cost. An exact fit closes it as
        // an overshoot does.
        EXPECT_EQ(helper.canAddCard(), c.total < c.cost);
    }
}

// A card's selected number is its automatic copies plus those chosen by hand. Ending automatic
// selection moves the first kind into the second, so neither the numbers nor the star total
// change.
TEST_F(CardRecycleTest, HandChangesKeepEverySelectedCopyAndStayWithinTheSpares) {
    LoadPlayer(2, {{101, 3}, {102, 3}, {104, 4}});
    CardDataHelper helper = Helper(10);
    EXPECT_EQ(helper.getCardKind(), 3);
    EXPECT_EQ(helper.getCardIdList(), (std::vector<int32_t>{101, 102, 104}));
    helper.autoSelect();          // 1 + 1 + 3 + 3 + 3 = 11, one 1-star back: 10
    // Rare cards are barred from automatic selection only. Choosing one by hand works, and here it
    // takes the total past the cost of 10.
    helper.updateManual(102, 1);  // the rare card by hand
    EXPECT_EQ(helper.getSelectCardNum(102), 1);
    EXPECT_EQ(helper.getTotalStar(), 11);
    helper.clearAutoSelect();  // nothing is automatic any more
    EXPECT_EQ(helper.getTotalStar(), 11);
    EXPECT_EQ(helper.Find(104)->manulCount, 3);
    helper.updateManual(104, 1);  // all three spares taken already
    EXPECT_EQ(helper.getSelectCardNum(104), 3);
    // One copy of 101 is selected, so the first step takes it and the other two do nothing. The
    // total falls by a single star, from 11 to 10, instead of going negative.
    for (int i = 0; i < 3; ++i)
        helper.updateManual(101, -1);
    EXPECT_EQ(helper.getSelectCardNum(101), 0);
    EXPECT_EQ(helper.getTotalStar(), 10);
}

TEST_F(CardRecycleTest, TheTradeSendsEachSelectedCardOnceAndOnlyOwnedSpareCopies) {
    WriteTable("cards_en", R"([
        {"id":101,"name":"c101","unlockIslandId":1,"starLevel":1,"grade":1},
        {"id":205,"name":"c205","unlockIslandId":1,"starLevel":2,"grade":1}])");
    LoadPlayer(2, {{101, 3}, {205, 4}});
    CardDataHelper helper = Helper(4);
    helper.autoSelect();  // 1 + 1 + 2 = 4
    QKC2SRecycleCards request;
    request.boxId = 3;
    request.cardMap = helper.toCardMap();
    // The map is keyed by card id and sorted, which keeps the serialized text stable enough to
    // compare as a string.
    EXPECT_EQ(json::Serialize(request.ToJson()), R"({"boxId":3,"cardMap":{"101":2,"205":1}})");
    // Three copies less two leaves the one the player keeps. The helper still has two of card 101
    // selected, but toCardMap() checks against what is owned now and leaves the card out rather
    // than sending it with 0.
    PM().CostCard(101, 2);  // sent to a friend meanwhile: no spare copy left
    EXPECT_EQ(helper.toCardMap(), (std::map<int32_t, int32_t>{{205, 1}}));
}

// The list has three fixed cells whatever the table holds, so a cell without a row must hide
// itself instead of reading past the rows.
TEST_F(CardRecycleTest, TheChestListWorksWithFewerRowsAndCountsDownToTheExchange) {
    WriteChests(R"([
        {"boxId":1,"costStars":10,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]},
        {"boxId":2,"costStars":4,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]}])");
    LoadPlayer(2, {{101, 3}, {104, 2}});
    LoginManager::Instance().updateServerTime(kNow);
    // The cool-down is stored before the list opens, since the cell's state is checked right after
    // creation with no step between.
    PM().updateCardsForChestInfo(2, Cooling(kNow + 2'500, 0, 0, 40));
    auto* list = QKCardForChestBuyController::createAndPopup();
    ASSERT_NE(list, nullptr);
    // Two spare copies of 101 at 1 star and one of 104 at 3 stars make 5.
    EXPECT_EQ(list->currentCardStar, 5);
    EXPECT_EQ(list->starLabel->text, LocaleManager::LFormat("exchange_card_desc3", 5));
    ASSERT_EQ(list->cellList.size(), 3u);
    EXPECT_FALSE(list->cellList[2]->node().activeSelf());  // no third chest in the table
    QKCardForChestBuyCellController& cell = *list->cellList[1];
    EXPECT_EQ(cell.status, QKCardForChestBuyCellController::kBuy);
    EXPECT_EQ(cell.coinLabel->text, "40");
    // The remaining time is rounded down to whole seconds: 2,500 ms shows as 2, and after 1.05 s
    // the 1,450 ms left show as 1.
    EXPECT_EQ(cell.timeLabel->text, "00:00:02");
    Advance(1.05);
    EXPECT_EQ(cell.timeLabel->text, "00:00:01");
    Advance(2);
    // After 3.05 s the cool-down has run out, and the open cell changes from skip to exchange by
    // itself, without a message from the server.
    EXPECT_EQ(cell.status, QKCardForChestBuyCellController::kExchange);
    EXPECT_FALSE(cell.timeNode->activeSelf());
    // Chest 1 costs 10 stars and the player has 5, yet it can be opened: the status doesn't look
    // at the stars.
    EXPECT_EQ(list->cellList[0]->status, QKCardForChestBuyCellController::kExchange);
}

// Coins are taken when the reply is booked, not at the click. The same skip is refused, then left
// unanswered, then granted, and the balance may move in the last case alone.
TEST_F(CardRecycleTest, ASkipTakesItsCoinsOnlyWhenTheServerAgrees) {
    Online({{101, 3}}, 1000);
    // Cooling for longer than the wait for a late reply below.
    PM().updateCardsForChestInfo(2, Cooling(kNow + 600'000, 0, 0, 300));
    auto* list = QKCardForChestBuyController::createAndPopup();
    ASSERT_NE(list, nullptr);
    QKCardForChestBuyCellController& cell = *list->cellList[1];
    ASSERT_EQ(cell.status, QKCardForChestBuyCellController::kBuy);
    cell.onClick();
    cell.onClick();  // under way: ignored
    Step(0);
    ASSERT_EQ(Sent(kSkip), 1u);
    EXPECT_EQ(json::Serialize(connector->Last(kSkip)->body), R"({"boxId":2})");
    Answer(kSkip, R"({"type":"S2CSkipCdForChest","errorCode":802,"message":"no"})");
    EXPECT_TRUE(UIManager::Instance().ExistsUI<NoticeController>());
    EXPECT_EQ(PM().Coins(), 1000);  // refused: nothing spent
    EXPECT_EQ(cell.status, QKCardForChestBuyCellController::kBuy);

    cell.onClick();
    Step(0);
    ASSERT_EQ(Sent(kSkip), 2u);
    // Two things end at different times. The list is free again at the time-out, but the skip
    // itself stays barred until a late reply can no longer be booked; otherwise one cool-down
    // could be paid for twice.
    Advance(10.5);  // no answer: the time-out notice, the list stays usable
    EXPECT_FALSE(list->RequestUnderWay());
    EXPECT_EQ(PM().Coins(), 1000);
    cell.onClick();  // the skip that timed out may still be answered: not asked twice
    Step(0);
    EXPECT_EQ(Sent(kSkip), 2u);

    // This brings the wait to 70.5 s since the second request, past the time-out and the late
    // window together, so the third click does send.
    Advance(kLateWindow);
    cell.onClick();
    Step(0);
    ASSERT_EQ(Sent(kSkip), 3u);
    Answer(kSkip, R"({"type":"S2CSkipCdForChest","boxId":2,"cardsForChestsInfo":
        {"cd":1060000,"skipFlag":1,"skipCount":1,"skipCost":600}})");
    // The price charged is the 300 shown when the skip was asked for. The 600 in the reply is the
    // price of the next one.
    EXPECT_EQ(PM().Coins(), 700);
    // The server's cool-down info replaces the stored one whole. The cool-down still runs, but
    // with skipFlag set and one of two skips used the cell offers the exchange.
    EXPECT_EQ(PM().getCardForChestInfo(2), Cooling(kNow + 60'000, 1, 1, 600));
    EXPECT_EQ(cell.status, QKCardForChestBuyCellController::kExchange);
}

// The price of 300 is compared with the 100 coins before anything is sent, so the route sees no
// request and the store's offer opens instead.
TEST_F(CardRecycleTest, ASkipWithoutEnoughCoinsAsksTheStoreForACoinOffer) {
    Online({{101, 3}}, 100);
    PM().updateCardsForChestInfo(2, Cooling(kNow + 60'000, 0, 0, 300));
    // The store's discount coin product.
    auto catalogue = QKS2CGetStore::Create();
    catalogue->Parse(json::value(Obj(R"({"type":"S2CGetStore","boomStore":{"special":[
        {"id":"r.coins","priceText":"$2","items":[{"itemType":0,"itemCount":5000}]}]}})")));
    StoreManager& store = StoreManager::Instance();
    // The catalogue must be in the store before the click, because the offer takes its product
    // from it.
    store.onGetStoreResponse(*catalogue);
    auto* list = QKCardForChestBuyController::createAndPopup();
    ASSERT_NE(list, nullptr);
    list->cellList[1]->onClick();
    Step(0);
    EXPECT_EQ(Sent(kSkip), 0u);
    auto* offer = UIManager::Instance().FindUI<QKReplenishController>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->product->id, "r.coins");
    // The scene tag ties an order to the place it was started from. It has to go with the offer,
    // or a later purchase elsewhere would carry it.
    EXPECT_EQ(store.orderContext("order_scene"), "card_for_chest");
    offer->Close();
    Advance(1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKReplenishController>(), nullptr);
    EXPECT_EQ(store.orderContext("order_scene"), "") << "cleared when the offer goes";
}

// Follows one trade through all its stages. The cards and the new cool-down are booked as soon as
// the reply is handled, whereas the coins and the change of screens are checked after the
// presentation has had its six seconds.
TEST_F(CardRecycleTest, ARecycleSpendsTheCardsPresentsTheGoodsAndReopensTheLists) {
    Online({{101, 3}, {104, 3}}, 1000);
    auto* list = QKCardForChestBuyController::createAndPopup();
    ASSERT_NE(list, nullptr);
    list->cellList[1]->onClick();  // the 4-star chest
    auto* screen = UIManager::Instance().FindUI<QKCardForChestController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->progressLabel->text, "4/4");  // 1, 1, 3 = 5, one 1-star copy back
    EXPECT_EQ(screen->buttonTrade->sprite, "common_button_green");
    ScrollList& rows = *screen->tableView;
    // Both cards share one row, as a row has three slots.
    ASSERT_EQ(rows.count(), 1);
    auto* row = rows.CellForRow(0)->GetComponent<QKCardForChestSelectCell>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->items[1]->node().activeSelf());
    EXPECT_FALSE(row->items[2]->node().activeSelf());  // two cards: the third slot hides
    // Selected copies over spare copies: 101 is owned three times, so two are spare, and one of
    // them went back as excess.
    EXPECT_EQ(row->items[0]->numberLabel->text, "1/2");
    screen->OnTrade();
    screen->OnTrade();  // under way
    Step(0);
    ASSERT_EQ(Sent(kRecycle), 1u);
    EXPECT_EQ(json::Serialize(connector->Last(kRecycle)->body),
              R"({"boxId":2,"cardMap":{"101":1,"104":1}})");
    // Taken before the answer, so that the check further down sees just what the grant adds.
    const int64_t coins = PM().Coins();
    int tradesOver = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::CardTradeOver, [&](IEventParam*) { ++tradesOver; });
    Answer(kRecycle, R"({"type":"S2CRecycleCards","boxId":2,
        "items":[{"itemType":0,"itemCount":500}],
        "cardsForChestsInfo":{"cd":2000000,"skipFlag":0,"skipCount":0,"skipCost":50}})");
    EXPECT_EQ(PM().GetCardCount(101), 2);
    EXPECT_EQ(PM().GetCardCount(104), 2);
    EXPECT_EQ(PM().getCardForChestInfo(2).cd, 2'000'000);
    EXPECT_EQ(tradesOver, 1);
    Advance(6);
    EXPECT_EQ(PM().Coins(), coins + 500);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestController>());
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardPackPopupController>());
    // The list is looked up anew, because the trade reopens it and the earlier pointer may no
    // longer be valid.
    auto* again = UIManager::Instance().FindUI<QKCardForChestBuyController>();
    ASSERT_NE(again, nullptr);
    // The cool-down of the reply ends about 1,000 s from now and is not skipped, so the chest just
    // used offers a skip.
    EXPECT_EQ(again->cellList[1]->status, QKCardForChestBuyCellController::kBuy);
}

// The trade belongs to the card service, not to the screen that started it. Closing the screen
// therefore neither cancels the trade nor loses its goods, and a second screen can't start another
// meanwhile.
TEST_F(CardRecycleTest, ClosingTheScreenMidTradeStillBooksTheGrant) {
    Online({{101, 3}, {104, 3}}, 1000);
    // The argument is a position counted from 0, so 1 opens the chest with boxId 2.
    auto* screen = QKCardForChestController::createAndPopup(1);
    ASSERT_NE(screen, nullptr);
    screen->OnTrade();
    Step(0);
    ASSERT_EQ(Sent(kRecycle), 1u);
    screen->Close();
    Advance(1);
    ASSERT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestController>());
    auto* again = QKCardForChestController::createAndPopup(1);
    ASSERT_NE(again, nullptr);
    again->OnTrade();  // the first trade is still under way
    Step(0);
    EXPECT_EQ(Sent(kRecycle), 1u);
    // One of three copies of 104 is left when the reply arrives, and the order still names one to
    // spend. Booking keeps it, while 101 goes from 3 to 2 as ordered.
    PM().CostCard(104, 2);  // copies sent to a friend meanwhile: the last copy is never spent
    const int64_t coins = PM().Coins();
    Answer(kRecycle, R"({"type":"S2CRecycleCards","boxId":2,
        "items":[{"itemType":0,"itemCount":500}],
        "cardsForChestsInfo":{"cd":2000000,"skipFlag":0,"skipCount":0,"skipCost":50}})");
    EXPECT_EQ(PM().GetCardCount(101), 2);
    EXPECT_EQ(PM().GetCardCount(104), 1);
    EXPECT_EQ(PM().getCardForChestInfo(2).cd, 2'000'000);
    Advance(6);
    EXPECT_EQ(PM().Coins(), coins + 500);
    EXPECT_FALSE(Cards().Recycling());
}

// A time-out and a refusal end differently: after the first the screen stays open for another try,
// after the second its notice takes both screens down. Neither costs a card.
TEST_F(CardRecycleTest, ARefusedRecycleSpendsNothingAndItsNoticeClosesTheScreens) {
    Online({{101, 3}, {104, 3}}, 1000);
    auto* list = QKCardForChestBuyController::createAndPopup();
    ASSERT_NE(list, nullptr);
    auto* screen = QKCardForChestController::createAndPopup(1);
    ASSERT_NE(screen, nullptr);
    screen->OnTrade();
    Step(0);
    Advance(10.5);  // time-out: the screen stays with its selection
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardForChestController>());
    EXPECT_FALSE(screen->netFlag);
    // Until this window has passed the service would turn the second trade away, and the count of
    // two requests below would fail.
    Advance(kLateWindow);  // no late reply either
    screen->OnTrade();
    Step(0);
    ASSERT_EQ(Sent(kRecycle), 2u);
    Answer(kRecycle, R"({"type":"S2CRecycleCards","errorCode":500,"message":"refused"})");
    auto* notice = UIManager::Instance().FindUI<NoticeController>(true);
    ASSERT_NE(notice, nullptr);
    notice->onClickYes();
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestController>());
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    EXPECT_EQ(PM().GetCardCount(101), 3);
    EXPECT_EQ(PM().GetCardCount(104), 3);
}

// One spare copy of 101 and two of 104 meet a cost of 4, so the automatic choice of 1 + 3 fits
// exactly. Each step after that is a hand change whose effect shows on both card items, not just
// the one pressed.
TEST_F(CardRecycleTest, CardItemsAddWithinTheSparesAndTheChestAndAHandChangeEndsAutoSelection) {
    LoadPlayer(2, {{101, 2}, {104, 3}});
    auto* screen = QKCardForChestController::createAndPopup(1);  // 4 stars
    ASSERT_NE(screen, nullptr);
    ScrollList& rows = *screen->tableView;
    auto* row = rows.CellForRow(0)->GetComponent<QKCardForChestSelectCell>();
    QKCardForChestCardItem& one = *row->items[0];
    QKCardForChestCardItem& three = *row->items[1];
    EXPECT_EQ(screen->progressLabel->text, "4/4");  // 1 + 3
    EXPECT_FALSE(one.addButton->activeSelf());      // its only spare is taken
    EXPECT_TRUE(one.buttonAddDisable->activeSelf());
    // Called directly although its button is hidden: the limit holds in the handler as well as in
    // what is displayed.
    one.OnAdd();
    EXPECT_EQ(screen->getSelectCardCount(101), 1);
    three.OnMinus();
    EXPECT_FALSE(screen->autoSelect);
    EXPECT_FALSE(screen->selectImage->activeSelf());
    EXPECT_EQ(screen->progressLabel->text, "1/4");
    EXPECT_EQ(screen->buttonTrade->sprite, "common_button_grey");
    EXPECT_TRUE(three.addButton->activeSelf());  // refreshed by "CardTradeFull"
    // This empties the selection first, so the two additions count 3 and then 6 stars. The tip
    // appears at the second and names the surplus, 6 - 4 = 2.
    one.OnMinus();
    three.OnAdd();
    three.OnAdd();  // 6 stars for 4: the overflow tip
    EXPECT_EQ(screen->progressLabel->text, "6/4");
    EXPECT_EQ(screen->buttonTrade->sprite, "common_button_green");
    auto* tip = UIManager::Instance().FindUI<QKCardMoveTipsController>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->content, LocaleManager::LFormat("exchange_cardstart_overflow", 2));
    EXPECT_FALSE(three.addButton->activeSelf());  // the chest is full
    // Switching back runs the automatic selection on top of the hand-picked copies. With 6 stars
    // for 4 there is nothing to add, so both copies of 104 remain.
    screen->OnToggleAuto();  // back to automatic: the hand selection stays, full already
    EXPECT_TRUE(screen->selectImage->activeSelf());
    EXPECT_EQ(screen->getSelectCardCount(104), 2);
}

TEST_F(CardRecycleTest, TheIntroductionMarksItselfSeenAndLeadsToTheAlbum) {
    LoadPlayer(2, {});
    int closed = 0;
    auto* intro = QKCardForChestIntroduceController::createAndPopup([&] { ++closed; });
    ASSERT_NE(intro, nullptr);
    // The step counts as finished once the popup opens, before OK is pressed, so a player who
    // leaves here has still seen it.
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::CardForChestUnlock));
    intro->OnOk();
    Advance(1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardPackPopupController>());
}

}  // namespace
}  // namespace tolvaro
