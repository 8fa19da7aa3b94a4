/*
 * Plays the card popups, wild card exchange and card sending from opening to result, with time
 * moved by hand and the server's replies written in the test. A typical test loads a player, opens
 * a popup, calls its handlers, lets time pass, and then checks popup state, card counts and raised
 * events. Popups, events, gifts and checks live in singletons, so tests look popups up through
 * UIManager and the fixture cleans up afterwards. Tests that exchange messages must go online
 * first, and flows that cross modules need the card wiring installed before they start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "app/CardWiring.h"
#include "app/checks/CheckManager.h"
#include "cards/CardChestGrid.h"
#include "cards/CardItemGain.h"
#include "cards/CardItemShow.h"
#include "cards/QKCardChestController.h"
#include "cards/QKCardChooseController.h"
#include "cards/QKCardForChestIntroduceController.h"
#include "cards/QKCardGetGiftController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardGroupController.h"
#include "cards/QKCardInfoPopupController.h"
#include "cards/QKCardItemPopupController.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/QKCardPopupController.h"
#include "cards/QKCardSendController.h"
#include "cards/QKCardTipsController.h"
#include "cards/QKDynamicCardShowController.h"
#include "cards/QKWildCardCell.h"
#include "cards/QKWildCardController.h"
#include "cards/WildCardPopups.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "model/ItemChangeEventParam.h"
#include "sdk/PlatformApps.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/SocialServices.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/QKRewardTipController.h"

namespace tolvaro {
namespace {

// These must equal the routes the code under test sends: a request is looked up by its route, and
// Answer fails with the route in its message when nothing was sent under it.
constexpr const char* kFriends = "logic.socialHandler.getFriends";
constexpr const char* kGifts = "logic.socialHandler.getGifts";
constexpr const char* kSend = "logic.socialHandler.sendGifts";
constexpr const char* kExchange = "logic.logicHandler.exchangeWildCard";

// The framework builds a new fixture for each test, so connector and starEvents start fresh, while
// the singletons the popups use outlive it and have to be reset in TearDown.
class CardExchangeTest : public testing::CardTest {
  protected:
    // Three sets are written for the tests. Card ids follow set * 100 + position, so 205 is the
    // fifth card of set 2, and with nine cards a set ends at 209.
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(3);
    }
    // Both lines undo static state before the base class takes down the rest. A tip handler left
    // installed would still divert dynamic cards to the card popup in a later test.
    void TearDown() override {
        CheckManager::Release();
        QKRewardTipController::SetDynamicCardTip({});
        CardTest::TearDown();
    }
    // Logs a guest in and then loads the island and the held cards as (card id, count) pairs.
    // Without this call connector stays null, so Answer and connector->Last can only be used after
    // it.
    void Online(int32_t island, const std::vector<std::pair<int32_t, int32_t>>& cards) {
        connector = &LoginGuest();
        LoadPlayer(island, cards);
    }
    // Replies to the request found for the route, using that request's own id so the reply is
    // matched to it. Step(0) then lets the reply be handled without moving the clock. The ASSERT
    // leaves only this helper, so the calling test runs on after a failure here.
    void Answer(const char* route, std::string_view text) {
        const auto* sent = connector->Last(route);
        ASSERT_NE(sent, nullptr) << route;
        connector->Answer(sent->id, Obj(text));
        Step(0);
    }
    // Returns a reference to the live counter, so the caller sees later events without asking
    // again. Events before the call are not counted, which is why tests load the player first.
    // Call it once per test: a second call adds a second listener and each star change would count
    // twice.
    int& StarEvents() {
        TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::ItemChanged, [this](IEventParam* p) {
                // Other item changes come through the same event key, so the parameter is narrowed
                // first. The cast gives null for another parameter type or a null pointer, and
                // such events are passed over.
                if (auto* item = dynamic_cast<ItemChangeEventParam*>(p);
                    item && item->ItemType == ItemType::Star)
                    ++starEvents;
            });
        return starEvents;
    }
    // Builds a chest whose type is given as a plain number, such as 100, 101 or 102. Each id
    // becomes its own inner card item with count 1, so an id listed twice would give two items.
    static Item Chest(int32_t type, const std::vector<int32_t>& cards) {
        Item chest(static_cast<ItemType>(type), 1, 1);
        std::vector<Item> inner;
        for (int32_t id : cards)
            inner.emplace_back(ItemType::Card, 1, id);
        chest.items = inner;
        return chest;
    }
    static ScopedConnections& TestConnections() { return testing::TestConnections(); }
    testing::FakeNetConnection* connector = nullptr;
    int starEvents = 0;
};

// The grid is picked by the number of cards, and the last row takes what is left. Seven cards in a
// grid of 3 columns and 3 rows give 3, 3 and 7 - 6 = 1.
TEST_F(CardExchangeTest, ChestGridsGiveEveryCardACell) {
    struct Case {
        int cards;
        CardChestGrid grid;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {2, {2, 1, 220, 290, 0.5f}, {2}},     {4, {2, 2, 220, 290, 0.5f}, {2, 2}},
        {5, {3, 2, 200, 290, 0.45f}, {3, 2}}, {7, {3, 3, 200, 290, 0.45f}, {3, 3, 1}},
        {8, {4, 2, 150, 190, 0.35f}, {4, 4}}, {12, {4, 3, 150, 190, 0.35f}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        const CardChestGrid grid = CardChestGrid::For(c.cards);
        EXPECT_EQ(grid, c.grid) << c.cards << " cards";
        std::vector<int> rows;
        for (int r = 0; r < grid.row; ++r)
            rows.push_back(grid.CardsInRow(r, c.cards));
        EXPECT_EQ(rows, c.rows) << c.cards << " cards";
    }
    // The three chest types start from 2, 4 and 8 cards. Type 6 is the item type of a single card,
    // as the exchange and send messages below show, so it is no chest and gives 0.
    EXPECT_EQ(QKCardChestController::BaseCardCount(static_cast<ItemType>(100)), 2);
    EXPECT_EQ(QKCardChestController::BaseCardCount(static_cast<ItemType>(101)), 4);
    EXPECT_EQ(QKCardChestController::BaseCardCount(static_cast<ItemType>(102)), 8);
    EXPECT_EQ(QKCardChestController::BaseCardCount(static_cast<ItemType>(6)), 0);
}

// Follows the popup's stages: 0 while the chest arrives, 1 when it waits for a tap, 2 while cards
// are dealt and their stars counted, 3 when a tap may close it. Taps in stages 0 and 2 must change
// nothing.
TEST_F(CardExchangeTest, AChestOpensOnATapAfterItsArrivalAndDealsItsCardsIntoTheGrid) {
    // Seven cards, six of them booked for the first time.
    LoadPlayer(3, {{101, 1}, {102, 1}, {103, 1}, {104, 1}, {105, 1}, {106, 1}, {201, 2}});
    int& stars = StarEvents();
    int closed = 0;
    auto* popup = QKCardGetPopupController::createAndPopup(
        Chest(102, {101, 102, 103, 104, 105, 106, 201}), "raid", {0, 300, 0}, [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->titleReward->activeSelf());
    EXPECT_TRUE(popup->titleRaid->activeSelf());
    ASSERT_NE(popup->chest.Get(), nullptr);
    // The number on the chest comes from its type, 8 for type 102, and not from the seven cards
    // inside. The layout below does go by the seven.
    EXPECT_EQ(popup->chest->cardsCount, 8);
    EXPECT_TRUE(popup->chest->magicalChest->activeSelf());
    EXPECT_FALSE(popup->ShowsBoomBonus());  // no cards-boom event
    popup->OnClick();                       // still flying in
    EXPECT_EQ(popup->stage, 0);
    Advance(0.75);
    ASSERT_EQ(popup->stage, 1);
    popup->OnClick();
    EXPECT_EQ(popup->stage, 2);
    EXPECT_FALSE(popup->tapText->activeSelf());
    popup->OnClick();  // while dealing: nothing
    Advance(4);
    EXPECT_EQ(popup->stage, 3);
    ASSERT_EQ(popup->dealt.size(), 7u);
    // Seven cards use cells of 200 by 290 in three columns. The first card of a full row stands
    // one cell left of the middle, at -200. The seventh is alone in the third row, two cells down:
    // -2 * 290 = -580.
    EXPECT_FLOAT_EQ(popup->dealt[0]->node().transform().position.x, -200);
    EXPECT_FLOAT_EQ(popup->dealt[6]->node().transform().position.x, 0);  // alone, centred
    EXPECT_FLOAT_EQ(popup->dealt[6]->node().transform().position.y, -580);
    EXPECT_FALSE(popup->dealt[0]->cardBackImage->node().activeSelf());  // turned over
    // Six first copies together raise one star change, not one per card.
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(closed, 0);
    popup->OnClick();
    Advance(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardGetPopupController>());
}

TEST_F(CardExchangeTest, NewCardsSendTheirStarsToTheHolderAndAreCountedOnceAllHaveArrived) {
    // 101 (one star) and 109 (three stars) are first copies; 102 is a repeat.
    LoadPlayer(3, {{101, 1}, {109, 1}, {102, 2}});
    int& stars = StarEvents();
    auto* popup = QKCardGetPopupController::createAndPopup(Chest(101, {101, 109, 102}));
    ASSERT_NE(popup, nullptr);
    Advance(0.75);
    popup->OnClick();
    ASSERT_EQ(popup->stage, 2);
    Node& holder = *popup->starFlyToHolder;
    size_t mostInFlight = 0;
    // Small steps of 0.02 s are needed to catch the stars in the air, which one long Advance would
    // skip over. The bound of 500 steps, 10 s in all, ends the loop if stage 3 is never reached.
    for (int frame = 0; frame < 500 && popup->stage != 3; ++frame) {
        Advance(0.02);
        // Taps are tried only while no star change has been raised. After that the popup may reach
        // stage 3, where a tap is accepted and would close it.
        if (stars == 0) {
            mostInFlight = std::max(mostInFlight, holder.childCount());
            popup->OnClick();  // taps wait for the count
            EXPECT_EQ(popup->stage, 2);
        }
    }
    ASSERT_EQ(popup->stage, 3);
    EXPECT_EQ(stars, 1);
    EXPECT_GE(mostInFlight, 2u) << "the copies fly to the popup's holder";
    EXPECT_EQ(holder.childCount(), 0u) << "counted only once the last one arrived";
    ASSERT_EQ(popup->dealt.size(), 3u);
    // Each dealt card sends as many stars as it is worth if it is a first copy, here 1 and 3, and
    // a repeat sends none. That makes four stars in total, enough for at least two to be in flight
    // at once.
    EXPECT_EQ(popup->dealt[0]->StarsSent(), 1);
    EXPECT_EQ(popup->dealt[1]->StarsSent(), 3);
    EXPECT_EQ(popup->dealt[2]->StarsSent(), 0);
    popup->OnClick();
    EXPECT_EQ(popup->stage, 4);
}

TEST_F(CardExchangeTest, ADynamicCardsTipShowsTheFirstMissingGoldenCardAndClosesFromOneSecond) {
    LoadPlayer(2, {{109, 1}});
    InstallCardWiring();
    // The null result is the expected one: with the wiring installed, a dynamic card item is
    // handed to the card popup, and no plain tip is created.
    EXPECT_EQ(QKRewardTipController::createAndPopup({Item(ItemType::DynamicCard, 1, 7)}, {}, 0.3f),
              nullptr)
        << "not the plain tip";
    auto* popup = UIManager::Instance().FindUI<QKDynamicCardShowController>();
    ASSERT_NE(popup, nullptr);
    // Island 2 opens sets 1 and 2. The golden card of set 1, 109, is already held, so the first
    // missing one is 209. The item's own id, 7, is not the card shown.
    EXPECT_EQ(popup->cardId, 209);
    ASSERT_NE(popup->card.Get(), nullptr);
    EXPECT_EQ(popup->card->getCardId(), 209);
    Advance(0.5);
    popup->onClose();
    // The close asked for at 0.5 s is dropped, not postponed: the popup is still there at 0.8 s
    // and still takes a tap at 1.1 s.
    Advance(0.3);
    ASSERT_TRUE(UIManager::Instance().ExistsUI<QKDynamicCardShowController>()) << "before 1 s";
    Advance(0.3);
    int closed = 0;
    popup->closeCallback = [&] { ++closed; };
    Node* close = popup->node().Find("CloseButton");
    ASSERT_NE(close, nullptr);
    // The tap goes to the button's node instead of calling onClose directly, so this also covers
    // that the button can be hit and is connected to the handler.
    EXPECT_TRUE(Input::Tap(*close)) << Input::LastMiss();
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKDynamicCardShowController>());
    EXPECT_EQ(closed, 1);
}

TEST_F(CardExchangeTest, AChestOfRepeatsRaisesNoStarChange) {
    // Loaded counts stand for the state after the chest was booked. A count of 1 therefore means a
    // first copy, while 2 and 3 mean the player already had the card before this chest.
    LoadPlayer(3, {{101, 2}, {102, 3}});
    int& stars = StarEvents();
    auto* popup = QKCardGetPopupController::createAndPopup(Chest(100, {101, 102}));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->titleReward->activeSelf());
    Advance(0.75);
    popup->OnClick();
    Advance(3);
    EXPECT_EQ(popup->stage, 3);
    EXPECT_EQ(popup->dealt.size(), 2u);
    EXPECT_EQ(stars, 0);
}

TEST_F(CardExchangeTest, AChestFromARewardBooksItsCardsAndItsSetRewardFollowsThePopup) {
    LoadPlayer(3, {});
    InstallCardWiring();
    bool done = false;
    Cards().OnGetCardChest(Chest(100, {101, 205}), std::nullopt, "reward", {},
                           [&] { done = true; });
    EXPECT_EQ(PM().GetCardCount(101), 1);  // booked before the popup shows them
    auto* popup = UIManager::Instance().FindUI<QKCardGetPopupController>();
    ASSERT_NE(popup, nullptr);
    Advance(0.75);
    popup->OnClick();
    Advance(4);  // dealt, and the new cards' stars arrived
    // Dealing the cards does not finish the presentation. The callback waits for the tap that
    // closes the popup, so whatever follows cannot open over it.
    EXPECT_FALSE(done);
    popup->OnClick();
    Advance(1);
    EXPECT_TRUE(done);
}

TEST_F(CardExchangeTest, ARewardRunWithTwoCardItemsOffersItsSetRewardOnce) {
    LoadPlayer(3, {});
    InstallCardWiring();
    Reward completed;
    completed.id = 41;
    completed.reason = Reward::RewardReason::CardPackCompleted;
    completed.items = std::vector<Item>{Item(ItemType::Spins, 30)};
    bool done = false;
    // The completed set's reward is passed once for the whole run, though two card items are shown
    // in it. Both could lead to the offer, and the second must find it already made.
    EffectManager::Instance().showRewardAnim(
        std::vector<Item>{Item(ItemType::DynamicCard, 1, 101), Item(ItemType::DynamicCard, 1, 205)},
        [&] { done = true; }, "test", std::vector<Reward>{completed});
    int shown = 0;
    // Each round closes the reward popup if one is open, so the run can go on, and counts it. Four
    // rounds leave room for a second, unwanted offer to be noticed.
    for (int i = 0; i < 4 && !done; ++i) {
        if (auto* popup = UIManager::Instance().FindUI<QKCardPackCompletePopupController>()) {
            ++shown;
            popup->Close();
        }
        Advance(1);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, 1);
    // The same grant handed over again later (the login's check queue) is not offered again.
    bool again = false;
    Cards().ShowCardPackRewards(std::vector<Reward>{completed}, [&] { again = true; });
    // No time passes between the call and this check: with nothing left to offer, the callback has
    // to run at once, or a waiting queue would stall.
    EXPECT_TRUE(again);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardPackCompletePopupController>());
}

TEST_F(CardExchangeTest, AFriendsCardTurnsOverClosesFromOneSecondAndItsSetRewardFollows) {
    LoadPlayer(3, {});
    Reward setReward;
    setReward.id = 78;
    int done = 0;
    Cards().OnGetOneCardAsGift(Item(ItemType::Card, 1, 205), std::vector<Reward>{setReward},
                               [&] { ++done; });
    int& stars = StarEvents();  // from the booking on: what the popup raises
    EXPECT_EQ(PM().GetCardCount(205), 1);
    auto* gift = UIManager::Instance().FindUI<QKCardGetGiftController>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->text->text, LocaleManager::LFormat("card_collect_content", "c205"));
    EXPECT_TRUE(gift->card->cardBackImage->node().activeSelf());
    Advance(0.45);
    EXPECT_EQ(stars, 1);  // a first copy
    gift->OnView();       // before 1 s: ignored
    Advance(0.2);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardGetGiftController>());
    // The times add up to 0.45 + 0.2 + 0.5 = 1.15 s, so this second call comes after the one
    // second wait and is accepted.
    Advance(0.5);
    gift->OnView();
    Advance(1);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardPackPopupController>());
    auto* reward = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(reward, nullptr);  // the set reward after the gift
    // Closing the gift is not the end of the flow. The caller is told only after the set reward
    // has been closed as well, and only once.
    EXPECT_EQ(done, 0);
    reward->Close();
    Advance(1);
    EXPECT_EQ(done, 1);
}

// Rows are either a set's title or up to three card ids. Sets with a gap come before complete
// ones, and the lacking-only view leaves out complete sets along with the cards already held.
TEST_F(CardExchangeTest, WildCardRowsListMissingCardsFirstAndMarkTheLastOfASet) {
    std::vector<std::pair<int32_t, int32_t>> owned;
    for (int k = 1; k <= 9; ++k)
        owned.push_back({100 + k, 1});  // set 1 complete
    for (int k = 1; k <= 9; ++k)
        if (k != 5)
            owned.push_back({200 + k, 1});  // set 2 lacks 205
    LoadPlayer(2, owned);
    struct Case {
        bool lackOnly;
        std::vector<std::string> rows;
    };
    auto describe = [](const WildCardRows& rows) {
        std::vector<std::string> out;
        for (const QKWildCardCell& c : rows.cells) {
            // Turns a row into text so that whole lists can be compared. A title becomes "set 2"
            // or "set 1 complete", and a card row becomes its ids joined with commas, as in
            // "201,202,203".
            std::string row = c.isTitle ? "set " + std::to_string(c.cardPackID) +
                                              (c.isComplete ? " complete" : "")
                                        : "";
            for (int32_t id : c.cardList)
                row += (row.empty() ? "" : ",") + std::to_string(id);
            out.push_back(row);
        }
        return out;
    };
    const Case cases[] = {
        {true, {"set 2", "205"}},
        {false,
         {"set 2", "201,202,203", "204,205,206", "207,208,209", "set 1 complete", "101,102,103",
          "104,105,106", "107,108,109"}},
    };
    for (const Case& c : cases) {
        const WildCardRows rows = WildCardRows::Build(2, c.lackOnly);
        EXPECT_EQ(describe(rows), c.rows) << "lacking only " << c.lackOnly;
        // Set 2 holds 8 of its 9 cards, so 205 is the one that would complete it. Both facts are
        // expected in either view, as they do not depend on which rows are listed.
        EXPECT_TRUE(rows.cardPackLastCardList.contains(205));
        EXPECT_EQ(rows.cardPackCardCountDic.at(2), 8);
    }
    PM().AddCard(205, 1);  // every open set complete: nothing lacks
    EXPECT_TRUE(WildCardRows::Build(2, true).cells.empty());
}

TEST_F(CardExchangeTest, AWildCardBecomesTheChosenCardAndLeavesTheBag) {
    Online(2, {{201, 1}});
    InstallCardWiring();
    LoginManager::Instance().updateServerTime(1'000);
    Item wild(ItemType::WildCard, 1, 1);
    wild.guid = 77;
    // Times are in milliseconds: 3,601,000 - 1,000 = 3,600,000, exactly one hour, which the label
    // shows as 01:00:00. The server time has to be set before the screen opens for this to hold.
    wild.expiredTime = 3'601'000;
    Cards().addWildCard(wild);
    auto* screen = QKWildCardController::createAndPopup(wild);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->timerLabel->text, LocaleManager::LFormat("common_expire_in", "01:00:00"));
    EXPECT_EQ(screen->selectButton->sprite, "common_button_grey");
    screen->OnTapCard(305);  // set 3 opens on island 3: not offered
    EXPECT_EQ(screen->selectCardId, 0);
    screen->OnTapCard(205);
    EXPECT_EQ(screen->selectButton->sprite, "common_button_green");
    screen->OnTapCard(205);  // again: unselected
    EXPECT_EQ(screen->selectCardId, 0);
    // A tap on the selected card takes the choice back, so a third tap is needed to leave 205
    // chosen for the steps below.
    screen->OnTapCard(205);
    screen->OnClose();  // the leave warning first
    auto* warning = UIManager::Instance().FindUI<QKWildCardTipController>();
    ASSERT_NE(warning, nullptr);
    warning->Close();  // "choose": back to the list
    Advance(0.5);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKWildCardController>());
    screen->OnSelect();
    auto* confirm = UIManager::Instance().FindUI<QKWildCardConfirmController>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->cardId, 205);
    confirm->OnConfirm();
    confirm->OnConfirm();  // under way
    Step(0);
    // The request names the wild card by its guid, not by its item id, and gives the wanted card
    // beside it.
    EXPECT_EQ(json::Serialize(connector->Last(kExchange)->body),
              R"({"guid":77,"normalCardId":205})");
    // Listening starts after the request was sent, so the count covers only what the answer and
    // the popups after it raise.
    int wildEvents = 0;
    TestConnections() += EventManager::Instance().AddListener(EventManager::Keys::OnWildCardEvent,
                                                              [&](IEventParam*) { ++wildEvents; });
    Answer(kExchange, R"({"type":"S2CExchangeWildCard",
        "normalCard":{"itemType":6,"itemId":205,"itemCount":1}})");
    EXPECT_EQ(PM().GetCardCount(205), 1);
    EXPECT_TRUE(Cards().getWildCardList().empty());
    auto* result = UIManager::Instance().FindUI<QKWildCardChooseOverController>();
    ASSERT_NE(result, nullptr);
    result->OnTap();  // before 0.5 s: ignored
    Advance(0.6);
    result->OnTap();
    Advance(1);
    // Leaving the result closes the selection screen too and opens the set the new card belongs
    // to, which is set 2 for card 205.
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKWildCardController>());
    EXPECT_EQ(wildEvents, 1);
    auto* set = UIManager::Instance().FindUI<QKCardPopupController>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->_data->id, 2);
}

// The answer must be handled even when the popup that asked for it is gone. Booking the card,
// removing the wild card and showing the result therefore cannot depend on the confirmation still
// being open.
TEST_F(CardExchangeTest, CancellingTheConfirmationMidExchangeKeepsTheGrantedCard) {
    Online(2, {{201, 1}});
    InstallCardWiring();
    LoginManager::Instance().updateServerTime(1'000);
    Item wild(ItemType::WildCard, 1, 1);
    wild.guid = 77;
    wild.expiredTime = 3'601'000;
    Cards().addWildCard(wild);
    ASSERT_NE(QKWildCardController::createAndPopup(wild), nullptr);
    auto* confirm = QKWildCardConfirmController::createAndPopup(wild, 205);
    ASSERT_NE(confirm, nullptr);
    confirm->OnConfirm();
    Step(0);
    ASSERT_NE(connector->Last(kExchange), nullptr);
    confirm->Close();  // "cancel" while the exchange is under way
    Advance(1);
    // The popup has to be gone before the answer arrives, otherwise the rest would only repeat the
    // ordinary exchange.
    ASSERT_FALSE(UIManager::Instance().ExistsUI<QKWildCardConfirmController>());
    Answer(kExchange, R"({"type":"S2CExchangeWildCard",
        "normalCard":{"itemType":6,"itemId":205,"itemCount":1}})");
    EXPECT_EQ(PM().GetCardCount(205), 1);
    EXPECT_TRUE(Cards().getWildCardList().empty());
    // The mark that this guid is being exchanged has to be cleared along with the card, as the
    // confirmation is no longer there to do it.
    EXPECT_FALSE(Cards().Exchanging(77));
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKWildCardController>());
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKWildCardChooseOverController>());
}

TEST_F(CardExchangeTest, AGrantedWildCardWaitsASecondBeforeATapLetsThePresentationGoOn) {
    LoadPlayer(2, {});
    int closed = 0;
    auto* popup = QKWildCardGetController::createAndPopup([&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    popup->OnTap();
    // The early tap must have no delayed effect either: nothing has closed by 0.5 s, and it takes
    // a new tap at 1.1 s to go on.
    Advance(0.5);
    EXPECT_EQ(closed, 0);
    Advance(0.6);
    popup->OnTap();
    Advance(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(CardExchangeTest, TheDetailPopupSendsSparesAndTipsWhenACardCannotGo) {
    LoadPlayer(2, {{101, 1}, {102, 3}, {109, 2}});
    struct Case {
        int32_t card;
        const char* tip;  // null: the friend picker opens
    };
    // One copy of 101 leaves no spare. Card 109 has a spare but is golden, and no trade is open
    // yet. Card 102 is plain with three copies, so it goes on to the choice of a friend.
    const Case cases[] = {{101, "cardsend_tips1"}, {109, "cardsend_tips2"}, {102, nullptr}};
    for (const Case& c : cases) {
        auto* popup = QKCardItemPopupController::createAndPopup(*TableManager::GetCardById(c.card));
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->sendNode->activeSelf());
        popup->OnButton();
        auto* tip = UIManager::Instance().FindUI<QKCardMoveTipsController>();
        if (c.tip) {
            ASSERT_NE(tip, nullptr) << c.card;
            EXPECT_EQ(tip->content, LocaleManager::LFormat(c.tip));
        } else {
            EXPECT_EQ(tip, nullptr);
            EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardSendController>());
        }
        // A tip left open from one case would be found by the next, and the last case expects
        // none.
        UIManager::Instance().CloseUI<QKCardMoveTipsController>();
        popup->Close();
        Advance(1);
    }
    // A golden card the golden trade takes may go.
    testing::OpenEvent(11, ActivityType::GOLDEN_TRADE, "golden_trade",
                       {{"tradableGoldenCards", boost::json::array{109}}});
    // The player holds no 209, so the popup offers to ask for it instead of sending it. The open
    // trade lists only 109, which is why asking for this golden card ends in a tip.
    auto* golden = QKCardItemPopupController::createAndPopup(*TableManager::GetCardById(209));
    ASSERT_NE(golden, nullptr);
    EXPECT_TRUE(golden->askNode->activeSelf());
    EXPECT_FALSE(golden->goldenTradeNode->activeSelf());  // 209 is not traded now
    golden->OnButton();
    EXPECT_EQ(UIManager::Instance().FindUI<QKCardMoveTipsController>()->content,
              LocaleManager::LFormat("cardsend_tips3"));
}

// Five cards may go in a day. With four already sent, 5 - 4 = 1 is left, and the card picker has
// to keep to that whatever the player taps.
TEST_F(CardExchangeTest, WithFourSentTodayOneMoreCardMayGoAndTheSendEndsWithTheServersCounts) {
    Online(2, {{102, 3}, {103, 2}, {104, 2}});
    auto* picker = QKCardSendController::createAndPopup(102);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sendButton->sprite, "common_button_grey");
    Step(0);
    Answer(kFriends, R"({"type":"S2CGetFriends","nativeFriendRequests":[],
        "friends":[{"_id":"f1","name":"Ann"},{"_id":"f2","name":"Bob"},{"_id":"f3","name":"Annie"}]})");
    Answer(kGifts, R"({"type":"S2CGetGifts","gifts":[],"cardSendInfo":{"countSent":4}})");
    ASSERT_TRUE(picker->Loaded());
    EXPECT_EQ(picker->showList.size(), 3u);
    picker->OnSelect("f1");
    EXPECT_EQ(picker->sendButton->sprite, "common_button_green");
    // The spaces around the text are ignored and a partial match is enough: "Ann" finds Ann and
    // Annie but not Bob.
    picker->searchField->Type("  Ann ");
    EXPECT_EQ(picker->showList.size(), 2u);
    EXPECT_TRUE(picker->selectFriend.empty());  // searching clears the choice
    EXPECT_EQ(picker->sendButton->sprite, "common_button_grey");
    picker->OnSelect("f3");
    picker->OnSend();
    auto* chooser = UIManager::Instance().FindUI<QKCardChooseController>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->friendId, "f3");
    // Only cards with more than one copy are offered. The card the friend picker was opened with
    // is already chosen, and it uses up the single place left.
    EXPECT_EQ(chooser->spareCards, (std::vector<int32_t>{102, 103, 104}));
    EXPECT_EQ(chooser->selectCardList[0], 102);
    EXPECT_EQ(chooser->label->text, LocaleManager::LFormat("card_have_sent", 1));
    chooser->OnTapCard(103);  // a second card: over today's limit
    EXPECT_EQ(chooser->ChosenCount(), 1);
    EXPECT_EQ(UIManager::Instance().FindUI<QKCardMoveTipsController>()->content,
              LocaleManager::LFormat("card_send_limit1"));
    // With one place, changing the card means taking 102 out first. The freed first slot then
    // takes 103, and that is the card found in the request.
    chooser->OnTapCard(102);  // removing is always allowed
    chooser->OnTapCard(103);
    EXPECT_EQ(chooser->selectCardList[0], 103);
    chooser->OnSend();
    Step(0);
    const json::object& body = connector->Last(kSend)->body;
    EXPECT_EQ(json::Serialize(body.at("cardItems")),
              R"([{"itemType":6,"itemCount":1,"itemId":103}])");
    Answer(kSend, R"({"type":"S2CSendGifts","cardSendInfo":{"countSent":5,"cards":{"103":1}}})");
    // The answer carries totals, not differences: the sent count goes from 4 to 5, and 103 goes
    // from two copies to the one the server names.
    EXPECT_EQ(PM().GetCardCount(103), 1);
    EXPECT_EQ(GiftsManager::Instance().CardSentCount(), 5);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardSendSuccessController>());
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardChooseController>());
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardSendController>());  // "CardRefresh"
}

// A sent count of -1 means it is not known. It must not be read as a number of cards sent, since 5
// - (-1) would allow more cards than a day permits.
TEST_F(CardExchangeTest, AnUnknownSentCountLetsNoCardGoUntilTheServerTellsIt) {
    Online(2, {{102, 3}, {103, 2}});
    auto* picker = QKCardSendController::createAndPopup(102);
    ASSERT_NE(picker, nullptr);
    Step(0);
    Answer(kFriends, R"({"type":"S2CGetFriends","nativeFriendRequests":[],
        "friends":[{"_id":"f1","name":"Ann"}]})");
    Answer(kGifts, R"({"type":"S2CGetGifts","errorCode":9})");
    // A failed gifts answer still ends the loading, so the friend list can be used while the count
    // stays unknown.
    ASSERT_TRUE(picker->Loaded());
    ASSERT_EQ(GiftsManager::Instance().CardSentCount(), -1);
    picker->OnSelect("f1");
    // The number of requests is noted before the tap, so that any growth afterwards comes from it.
    const size_t listsAsked = connector->requests.size();
    picker->OnSend();
    Step(0);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardChooseController>());
    EXPECT_GT(connector->requests.size(), listsAsked) << "the count is asked again";

    // A card picker opened meanwhile allows nothing either.
    auto* chooser = QKCardChooseController::createAndPopup("f1", 102);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->ChosenCount(), 0);
    chooser->OnTapCard(103);
    EXPECT_EQ(chooser->ChosenCount(), 0);
    chooser->Close();
    Advance(1);

    // Asking for the count again may bring a request for the friend list as well. It is answered
    // only when it is the newest request, so the test holds in both cases.
    if (connector->Last(kFriends) && connector->requests.back().route == kFriends)
        Answer(kFriends, R"({"type":"S2CGetFriends","nativeFriendRequests":[],
            "friends":[{"_id":"f1","name":"Ann"}]})");
    Answer(kGifts, R"({"type":"S2CGetGifts","gifts":[],"cardSendInfo":{"countSent":4}})");
    picker->OnSend();
    auto* allowed = UIManager::Instance().FindUI<QKCardChooseController>();
    ASSERT_NE(allowed, nullptr);
    // The new count of 4 leaves 5 - 4 = 1, and the card the picker was opened with takes that
    // place again.
    EXPECT_EQ(allowed->Allowance(), 1);
    EXPECT_EQ(allowed->ChosenCount(), 1);
}

TEST_F(CardExchangeTest, TheGiftsScreenOpensTheFriendPickerWithoutACard) {
    LoadPlayer(2, {});
    InstallCardWiring();
    // The gifts screen reaches the card code through this hook, which the wiring fills in. The
    // check stops the test before an empty hook is called.
    ASSERT_TRUE(socialServices().openCardSend);
    socialServices().openCardSend();
    auto* picker = UIManager::Instance().FindUI<QKCardSendController>();
    ASSERT_NE(picker, nullptr);
    // Zero stands for no card chosen in advance, unlike the pickers above that open with 102.
    EXPECT_EQ(picker->selectCardId, 0);
}

TEST_F(CardExchangeTest, TheHelpShowsOnePageAtATimeAndTheGroupPopupOpensTheGroupPage) {
    LoadPlayer(2, {});
    auto* help = QKCardInfoPopupController::createAndPopup();
    ASSERT_NE(help, nullptr);
    Node& root = help->node();
    auto shown = [&root](const char* path) { return root.Find(path)->activeSelf(); };
    EXPECT_TRUE(shown("Page0"));
    EXPECT_FALSE(shown("Page1"));
    EXPECT_FALSE(shown("LeftButton"));
    // There are two pages, so one step reaches the last: its right button disappears and the left
    // one appears, the reverse of the first page.
    help->OnRight();
    EXPECT_TRUE(shown("Page1"));
    EXPECT_FALSE(shown("RightButton"));
    EXPECT_TRUE(shown("LeftButton"));
    help->OnRight();  // the shown page's button: nothing
    EXPECT_EQ(help->shownPage(), 1);
    help->OnLeft();
    EXPECT_TRUE(shown("Page0"));

    // Earlier recorded calls are cleared, so the single OpenURL call counted below comes from
    // joining the group.
    sdk::PlatformApps::Instance().Reset();
    auto* group = QKCardGroupController::createAndPopup();
    ASSERT_NE(group, nullptr);
    group->OnJoin();
    EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u);
}

TEST_F(CardExchangeTest, TheCardStepsOfTheCheckQueuesOpenTheirPopupsAndGoOnOnce) {
    // The album opens on island 2 and the chest trade's range also starts there, so a player on
    // island 2 gets both announcements in one queue. The table is written before the player logs
    // in and the checks run.
    WriteTable("game_config", R"({"generalConfig":{"cardCollect":{"openIslandId":2}},
        "systemBool":{"card_for_chest":1},
        "cards_for_chests":{"chests":[
            {"boxId":1,"costStars":2,"cd":60,"maxSkipCDCount":2,"islandRange":[2,-1]}]}})");
    Online(2, {});
    InstallCardWiring();
    LocalStorage::SetBool(LocalStorage::Key::showAutoSpin, true,
                          LocalStorage::Scope::Player);  // shown before
    CheckManager& checks = CheckManager::Instance();
    checks.showSwitchIslandPopup();
    // The album's announcement on its opening island, then the trade's introduction.
    auto* tip = UIManager::Instance().FindUI<QKCardTipsController>();
    ASSERT_NE(tip, nullptr);
    // The queue stays running while a popup is open and moves to its next step when that popup
    // closes, so the two popups come one after the other.
    EXPECT_TRUE(checks.Running(CheckManager::Queue::NewIsland));
    tip->Close();
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardTipsController>());
    auto* intro = UIManager::Instance().FindUI<QKCardForChestIntroduceController>();
    ASSERT_NE(intro, nullptr);
    intro->Close();
    Advance(1);
    EXPECT_FALSE(checks.Running(CheckManager::Queue::NewIsland));
    checks.showSwitchIslandPopup();  // both were shown once: nothing opens again
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardTipsController>());
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestIntroduceController>());
    EXPECT_FALSE(checks.Running(CheckManager::Queue::NewIsland));

    // Leaving the album now and then invites the player to the group, at most once a day.
    bool popped = false;
    // The invitation comes only on some calls, so one try proves nothing. Deleting the stored time
    // makes each round count as a new day, and 60 rounds make it very unlikely that chance alone
    // fails the test.
    for (int day = 0; day < 60 && !popped; ++day) {
        LocalStorage::DeleteKey(LocalStorage::Key::popGroupTime, LocalStorage::Scope::Player);
        QKCardGroupController::checkPopCardGroup();
        Advance(1);
        popped = UIManager::Instance().ExistsUI<QKCardGroupController>();
    }
    ASSERT_TRUE(popped);
    UIManager::Instance().FindUI<QKCardGroupController>()->Close();
    Advance(1);
    // The stored time is kept here, so the day's invitation is used up. Ten tries are made because
    // a single silent call could also be down to chance.
    for (int i = 0; i < 10; ++i)
        QKCardGroupController::checkPopCardGroup();
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardGroupController>());
}

TEST_F(CardExchangeTest, CompletedSetRewardsOfTheLoginAreShownBeforeTheQueueGoesOn) {
    Online(2, {});
    InstallCardWiring();
    int ends = 0;
    CheckManager::Instance().showAfterLoginPop([&] { ++ends; });
    Step(0);
    // The reward carries the id of the completed set in its data, and its popup has to hold up the
    // login queue until it is closed.
    Answer("logic.logicHandler.getRewards", R"({"type":"S2CGetRewards","rewards":[
        {"id":41,"reason":6,"data":{"cardPackId":2},"items":[{"itemType":2,"itemCount":30}]}]})");
    auto* popup = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ends, 0);
    popup->Close();
    Advance(1);
    // The queue may go on to ask for the daily bonus. If it does, the request is answered as
    // already claimed, so the queue is not left waiting and can reach its end callback.
    if (const auto* sent = connector->Last("logic.logicHandler.getDailyBonus")) {
        connector->Answer(sent->id, Obj(R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
        Step(0);
    }
    Advance(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tolvaro
