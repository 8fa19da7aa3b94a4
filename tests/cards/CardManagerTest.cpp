/*
 * Checks how card arrivals, spare cards, chest hints, wild cards and reward popups behave when
 * driven through CardManager and the player's profile. Most tests write the tables they need, load
 * a player with an island and a list of owned cards, and then compare results with hand-worked
 * totals. In these tables the hundreds of a card id give its set, and the cards ending in 09 are
 * golden and worth three stars. Tests of popups also move time with Step and Advance, because
 * popups follow one another only as the clock runs. Tables are written before the player is
 * loaded.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/CardWiring.h"
#include "cards/CardManager.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "cards/QKCardRewardController.h"
#include "core/EventManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "net/LoginManager.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::CardTest;

class CardManagerTest : public CardTest {
  protected:
    int NewCardEvents() { return _newCards; }
    // Counting starts at this call. The lambda adds to this fixture's counter, so the connection
    // must not outlive the fixture.
    void Listen() {
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::OnGetNewCard, [this](IEventParam*) { ++_newCards; });
    }

  private:
    int _newCards = 0;
};

TEST_F(CardManagerTest, ArrivalsBookCountsStarsMarksAndTheEvent) {
    WriteSets(4);
    LoadPlayer(4, {});
    Listen();
    struct Case {
        const char* what;
        std::function<void()> before;
        int32_t cardId;
        int32_t count;     // copies afterwards
        int32_t stars;     // the star total afterwards
        int32_t setNew;    // the set's new count afterwards
        int32_t newCards;  // cardNewCount afterwards
        int events;        // "OnGetNewCard" so far
    };
    // The rows run in order on one player, so each expected total builds on the rows before it.
    // Stars go 1 for the first 305, then 4 with golden 309. They stay when copies are lost, and a
    // new first copy adds them again: 4 + 3 = 7 for 309, then 7 + 1 = 8 for 305. The unknown id
    // 999 gets a count but no star, mark or event.
    const Case cases[] = {
        {"first copy", {}, 305, 1, 1, 1, 1, 1},
        {"repeat copy", {}, 305, 2, 1, 1, 1, 1},
        {"unknown id", {}, 999, 1, 1, 1, 1, 1},
        {"golden first copy", {}, 309, 1, 4, 2, 2, 2},
        {"after CostCard to 0", [] { HProfileManager::Instance().CostCard(309, 5); }, 309, 1, 7, 3,
         3, 3},
        {"after the server's count of 0", [] { HProfileManager::Instance().UpdateCard(305, 0); },
         305, 1, 8, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows without a preparation hold an empty std::function, and calling one would throw.
        if (c.before)
            c.before();
        PM().AddCard(c.cardId, 1);
        EXPECT_EQ(PM().GetCardCount(c.cardId), c.count);
        EXPECT_EQ(PM().Stars(), c.stars);
        EXPECT_EQ(Cards().getCardPackNew(3), c.setNew);
        EXPECT_EQ(Cards().getNewCardCount(), c.newCards);
        EXPECT_EQ(NewCardEvents(), c.events);
    }
    EXPECT_TRUE(Cards().isCardNew(305));
    EXPECT_FALSE(Cards().isCardNew(999));
    // The mark on 401 is set by hand, so that clearing set 3 has another set's mark to leave
    // alone.
    Cards().addCardNew(401);
    Cards().clearCardNew(3);
    EXPECT_FALSE(Cards().isCardNew(305));
    EXPECT_FALSE(Cards().isCardNew(309));
    EXPECT_TRUE(Cards().isCardNew(401));  // another set keeps its marks
}

TEST_F(CardManagerTest, SpareQueriesGoldenFacesAndPaths) {
    WriteSets(4);
    // Spares: 402 (3 copies, 1 star), 101 and 305 (2 copies, 1 star), 409 golden (2 copies).
    LoadPlayer(2, {{402, 3}, {101, 2}, {305, 2}, {409, 2}, {102, 1}});
    auto ids = [](const std::vector<const TableCard*>& rows) {
        std::vector<int32_t> out;
        for (const TableCard* row : rows)
            out.push_back(row->id);
        return out;
    };
    // A card is spare from its second copy on, so 102 with a single copy is in neither list. The
    // chest list runs by id and includes golden 409. The other list starts with 402, which has two
    // spares, and leaves 409 out until a golden trade event names it.
    EXPECT_EQ(ids(Cards().getForChestSpareCards()), (std::vector<int32_t>{101, 305, 402, 409}));
    EXPECT_EQ(ids(Cards().getSpareCards()), (std::vector<int32_t>{402, 101, 305}));
    testing::OpenEvent(11, ActivityType::GOLDEN_TRADE, "golden_trade",
                       {{"tradableGoldenCards", boost::json::array{409}}});
    EXPECT_EQ(ids(Cards().getSpareCards()), (std::vector<int32_t>{402, 101, 305, 409}));
    // Each spare copy counts with its stars: two of 402, one each of 101 and 305, and one of
    // golden 409 at three stars, seven in all.
    EXPECT_EQ(Cards().getSpareCardStar(), 2 + 1 + 1 + 3);

    struct Face {
        const char* what;
        int32_t island;
        std::vector<std::pair<int32_t, int32_t>> owned;
        int32_t face;
    };
    // With island 0 the first set's golden card is the fallback. With 109 owned, 209 is the first
    // one lacking, and when island 2's golden cards are all owned the last of them is shown.
    const Face faces[] = {
        {"no golden card unlocked", 0, {}, 109},
        {"the first golden card lacking", 3, {{109, 1}}, 209},
        {"every unlocked golden card owned", 2, {{109, 1}, {209, 1}}, 209},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.what);
        // The profile is dropped before each load so that cards owned in an earlier row do not
        // count in the next.
        HProfileManager::Release();
        LoadPlayer(f.island, f.owned);
        EXPECT_EQ(Cards().getFirstGoldCardId(), f.face);
    }
    EXPECT_EQ(CardManager::GetCardImageSubPath(305), "Card/card_pack_3/card_305.png");
    EXPECT_EQ(CardManager::GetCardPackImageSubPath(12), "Card/card_pack_12/card_pack_12.png");
}

TEST_F(CardManagerTest, ChestRedDotCountsRowsInRangeWhoseCooldownEndedOrMaySkip) {
    WriteSets(2);
    // On island 2, box 3 is out of range, and box 4 asks for 50 stars while the player has two to
    // spare. Only boxes 1 and 2 can count, each costing exactly those two stars. An upper island
    // of -1 means no upper limit.
    WriteTable("game_config", R"({"generalConfig":{"cardCollect":{"openIslandId":1}},
        "systemBool":{"card_for_chest":1},
        "cards_for_chests":{"chests":[
            {"boxId":1,"costStars":2,"cd":60,"maxSkipCDCount":2,"islandRange":[1,-1]},
            {"boxId":2,"costStars":2,"cd":60,"maxSkipCDCount":2,"islandRange":[1,5]},
            {"boxId":3,"costStars":2,"cd":60,"maxSkipCDCount":2,"islandRange":[4,9]},
            {"boxId":4,"costStars":50,"cd":60,"maxSkipCDCount":2,"islandRange":[1,9]}]}})");
    LoadPlayer(2, {{101, 3}});  // two spare stars
    LoginManager::Instance().updateServerTime(10'000);
    CardsForChestInfo cooling;
    // This cd is a point in server time, unlike the length of 60 in the table: the chest cools
    // down while the server time is below 20'000.
    cooling.cd = 20'000;
    PM().updateCardsForChestInfo(1, cooling);  // cooling, no skip: not counted
    CardsForChestInfo skippable = cooling;
    skippable.skipFlag = 1;
    skippable.skipCount = 1;
    PM().updateCardsForChestInfo(2, skippable);  // cooling but skippable: counted
    EXPECT_EQ(Cards().getCardChestRedDot(), 1);
    skippable.skipCount = 2;  // no skips left
    PM().updateCardsForChestInfo(2, skippable);
    EXPECT_EQ(Cards().getCardChestRedDot(), 0);
    // A cooldown counts as over at the very moment it names, not only after it. Both boxes count
    // then, even though box 2 has no skips left.
    LoginManager::Instance().updateServerTime(20'000);  // both cooldowns over
    EXPECT_EQ(Cards().getCardChestRedDot(), 2);
}

TEST_F(CardManagerTest, WildCardsAreTheUnexpiredOnesOfTheBag) {
    LoadPlayer(1, {});
    LoginManager::Instance().updateServerTime(1'000);
    Item expired(ItemType::WildCard, 1, 1), fresh(ItemType::WildCard, 1, 1);
    expired.guid = 7;
    expired.expiredTime = 500;
    fresh.guid = 8;
    fresh.expiredTime = 5'000;
    Cards().addWildCard(expired);
    Cards().addWildCard(fresh);
    Cards().addWildCard(Item(ItemType::Coin, 5));  // not a wild card: ignored
    // The list leaves out the card that expired at 500, since the server time is 1'000. The
    // expired card stays in the bag, which is why the bag still holds one item at the end.
    ASSERT_EQ(Cards().getWildCardList().size(), 1u);
    EXPECT_EQ(Cards().getWildCardList()[0].guid, 8);
    Cards().removeWildCard(8);
    // Removing a guid that is not there is accepted and changes nothing.
    Cards().removeWildCard(99);
    EXPECT_TRUE(Cards().getWildCardList().empty());
    EXPECT_EQ((*PM().getBagItemList())->size(), 1u);
}

TEST_F(CardManagerTest, SetRewardsShowOneAfterAnotherAndFinishOnce) {
    WriteSets(2);
    LoadPlayer(2, {});
    Reward first, second;
    first.id = 1;
    second.id = 2;
    int finished = 0;
    Cards().ShowCardPackRewards(std::vector<Reward>{first, second}, [&] { ++finished; });
    Step(0);
    auto* popup = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_cardPackReward.id, 1);
    // Only the first reward's popup may be open; the second has to wait for it to close.
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKCardPackCompletePopupController>(), 1);
    popup->Close();
    Advance(1);
    // The popup is looked up again because the second reward has a popup of its own.
    popup = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_cardPackReward.id, 2);
    EXPECT_EQ(finished, 0);
    popup->Close();
    Advance(1);
    EXPECT_EQ(finished, 1);
    // With no rewards the finish callback runs within the call itself, so no step is needed before
    // the check.
    Cards().ShowCardPackRewards(std::nullopt, [&] { ++finished; });  // nothing to show
    EXPECT_EQ(finished, 2);
}

TEST_F(CardManagerTest, AChestFromTheRewardPresentationBooksItsCardsBeforeTheRewardsFollow) {
    WriteSets(2);
    LoadPlayer(2, {{101, 1}});
    // The wiring is installed before the presentation starts, as the test expects showRewardAnim
    // to lead to the card popups.
    InstallCardWiring();
    auto chest = Item::Parse(*json::Parse(R"({"itemType":100,"itemId":3,"itemCount":1,"items":[
        {"itemType":6,"itemId":101,"itemCount":1},{"itemType":6,"itemId":205,"itemCount":1},
        {"itemType":0,"itemCount":50}]})",
                                          "test"));
    ASSERT_TRUE(chest);
    Reward setReward;
    setReward.id = 77;
    bool done = false;
    EffectManager::Instance().showRewardAnim(
        std::vector<Item>{*chest}, [&] { done = true; }, "shop", std::vector<Reward>{setReward});
    Advance(1);
    // The cards are in the profile while the chest popup is still unopened by the player, so
    // closing or clicking it cannot decide whether they are booked. Card 101 goes from one copy to
    // two, and only 205 counts as new in set 2.
    EXPECT_EQ(PM().GetCardCount(101), 2);
    EXPECT_EQ(PM().GetCardCount(205), 1);
    EXPECT_EQ(Cards().getCardPackNew(2), 1);
    auto* chestPopup = UIManager::Instance().FindUI<QKCardGetPopupController>();
    ASSERT_NE(chestPopup, nullptr);  // the chest opens first
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardPackCompletePopupController>());
    chestPopup->OnClick();
    Advance(4);  // dealt, and the new cards' stars arrived
    chestPopup->OnClick();
    Advance(1);
    auto* popup = UIManager::Instance().FindUI<QKCardPackCompletePopupController>();
    ASSERT_NE(popup, nullptr);  // the chest's set reward follows the chest
    // The caller's callback waits for the whole chain, chest first and then set reward, and runs
    // only after the last popup has closed.
    EXPECT_FALSE(done);
    popup->Close();
    Advance(2);
    EXPECT_TRUE(done);
}

TEST_F(CardManagerTest, ASingleCardRewardBooksTheCardAndShowsItsPopup) {
    WriteSets(2);
    LoadPlayer(2, {});
    bool done = false;
    Cards().OnGetOneCardReward(Item(ItemType::Card, 1, 209), std::nullopt, [&] { done = true; });
    // The card is booked within the call, before any time has passed and before the player closes
    // the popup.
    EXPECT_EQ(PM().GetCardCount(209), 1);
    auto* popup = UIManager::Instance().FindUI<QKCardRewardController>();
    ASSERT_NE(popup, nullptr);
    // The reward popup ignores a close during its first second, so the test waits a little longer
    // than that.
    Advance(1.1);
    popup->onClose();
    Advance(1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace tolvaro
