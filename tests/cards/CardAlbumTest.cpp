/*
 * Checks the card album as a panel and as a popup, the popup of a single set, and the button that
 * leads to the album. A test writes set tables to disk, loads a player with an island and some
 * owned cards, and then opens the view; the tables must be written first, because loading the
 * player and drawing the tiles depend on them. Set s holds the cards s * 100 + 1 to s * 100 + 9,
 * and whether a set is locked follows from the player's island.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "cards/CardEntrance.h"
#include "cards/CardItem.h"
#include "cards/CardPackItem.h"
#include "cards/CardPanelController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/QKCardPopupController.h"
#include "cards/QKWildCardController.h"
#include "core/LocalStorage.h"
#include "data/ConfigManager.h"
#include "engine/Texture.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "hud/TopUIController.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/RedPointController.h"

namespace tolvaro {
namespace {

using testing::CardTest;

class CardAlbumTest : public CardTest {
  protected:
    // The panel goes first, with a step after it, because its tiles show badges that depend on
    // events; then the events are released and the base fixture cleans up last.
    void TearDown() override {
        if (_panel)
            Node::Destroy(*_panel);
        Step(0);
        ActivityManager::Release();
        CardTest::TearDown();
    }
    // Makes a panel under its own parent node and remembers that parent for TearDown. A second
    // call in one test would replace it, and the first panel would not be cleaned up. EXPECT_NE is
    // used because ASSERT_NE cannot stand in a function that returns a value.
    CardPanelController& Panel() {
        Node& parent = Node::Create("Panels");
        _panel = &parent;
        CardPanelController* panel = CardPanelController::Create(parent);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Lists the tiles row by row, three to a row, with hidden tiles included. Set n is at index n
    // - 1 as long as the rows before it have cells; a row without one is skipped and would shift
    // the rest.
    static std::vector<CardPackItem*> Tiles(CardAlbumBase& album) {
        std::vector<CardPackItem*> tiles;
        ScrollList* list = album.tableView.Get();
        for (int r = 0; list && r < list->count(); ++r)
            if (Node* row = list->CellForRow(r))
                for (auto& tile : row->GetComponent<QKCardPackItemList>()->cardPackItems)
                    tiles.push_back(tile.Get());
        return tiles;
    }
    Handle<Node> _panel;
};

TEST_F(CardAlbumTest, TenSetsMakeFourRowsAndTheLastShowsOneTile) {
    WriteSets(10);
    LoadPlayer(10, {});
    CardPanelController& panel = Panel();
    ScrollList& list = *panel.tableView;
    // Set before SetCount, so that the fourth row gets a cell as well and CellForRow(3) is not
    // null.
    list.node().transform().size.y = 1200;  // every row in view
    list.SetCount(panel.RowCount());
    EXPECT_EQ(list.count(), 4);
    Node* last = list.CellForRow(3);
    ASSERT_NE(last, nullptr);
    auto& tiles = last->GetComponent<QKCardPackItemList>()->cardPackItems;
    ASSERT_EQ(tiles.size(), 3u);
    // Ten sets fill three rows of 3 and leave one for the fourth; the row keeps its two spare
    // tiles but hides them.
    EXPECT_TRUE(tiles[0]->node().activeSelf());
    EXPECT_EQ(tiles[0]->data()->id, 10);
    EXPECT_FALSE(tiles[1]->node().activeSelf());
    EXPECT_FALSE(tiles[2]->node().activeSelf());
}

TEST_F(CardAlbumTest, TilesShowProgressCompletionLocksAndTheGoldenTradeBadge) {
    WriteSets(4);
    // Set 1: seven of nine; set 2: all nine; set 3: locked (island 3) though one is owned.
    std::vector<std::pair<int32_t, int32_t>> owned;
    for (int k = 1; k <= 7; ++k)
        owned.push_back({100 + k, 1});
    for (int k = 1; k <= 9; ++k)
        owned.push_back({200 + k, 1});
    owned.push_back({301, 1});
    // On island 2 the sets 1 and 2 are open and set 3 is not.
    LoadPlayer(2, owned);
    // An open golden trade that takes the golden card of set 2.
    testing::OpenEvent(11, ActivityType::GOLDEN_TRADE, "golden_trade",
                       {{"tradableGoldenCards", boost::json::array{209}}});
    CardPanelController& panel = Panel();
    std::vector<CardPackItem*> tiles = Tiles(panel);
    ASSERT_GE(tiles.size(), 3u);
    struct Case {
        int tile;
        bool progress, complete, locked, badge;
        std::string text;
        float fill;
    };
    // A locked set shows 0/9 although card 301 is owned. The badge goes to set 2, whose card 209
    // can be traded, even though that set is complete.
    const Case cases[] = {
        {0, true, false, false, false, "7/9", 7.0f / 9},
        {1, false, true, false, true, "", 0},
        {2, true, false, true, false, "0/9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        CardPackItem& t = *tiles[static_cast<size_t>(c.tile)];
        EXPECT_EQ(t.progressObj->activeSelf(), c.progress);
        EXPECT_EQ(t.completeObj->activeSelf(), c.complete);
        EXPECT_EQ(t.lockObj->activeSelf(), c.locked);
        EXPECT_EQ(t.nameText->node().activeSelf(), !c.locked);
        EXPECT_EQ(t.goldenTradeBack->activeSelf(), c.badge);
        // A complete set hides its progress, so its text and fill are not compared.
        if (c.progress) {
            EXPECT_EQ(t.progressText->text, c.text);
            EXPECT_FLOAT_EQ(t.progressFg->fillAmount, c.fill);
        }
    }
    // A locked tile ignores taps; an unlocked one opens its set and forgets its new count.
    Cards().addCardPackNew(1);
    // Checked before the open tile, since a popup already on screen would hide a wrong reaction of
    // the locked one.
    tiles[2]->OnClick();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardPopupController>());
    tiles[0]->OnClick();
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardPopupController>());
    EXPECT_EQ(Cards().getCardPackNew(1), 0);
}

TEST_F(CardAlbumTest,
       EnteringTheAlbumClearsTheButtonAndLeavingAsksForTheCardGroupTowardsSlotOrIsland) {
    WriteTable("game_config", R"({"generalConfig":{"cardCollect":{"openIslandId":2}}})");
    ConfigManager::Instance().initConfig(nullptr);  // as the login does
    WriteSets(2);
    LoadPlayer(2, {});
    auto* hud = UIManager::Instance().OpenPanel<TopUIController>();
    ASSERT_NE(hud, nullptr);
    hud->Init(2);
    CardEntrance* entrance = CardEntrance::AttachTo(hud->node());
    ASSERT_NE(entrance, nullptr);
    // Two new cards must show as 2 on the button; entering the album then counts them as seen and
    // hides the red point.
    PM().AddCard(101, 1);
    PM().AddCard(102, 1);
    EXPECT_EQ(entrance->Shown(), 2);
    EXPECT_TRUE(entrance->redPoint->node().activeSelf());
    CardPanelController& panel = Panel();
    panel.onPreEnter();
    EXPECT_EQ(Cards().getNewCardCount(), 0);
    EXPECT_EQ(entrance->Shown(), 0);
    EXPECT_FALSE(entrance->redPointParent->activeSelf());
    // The invitation's dice fall on about a third of the leaves; a leave that asks marks the
    // day once they fall.
    constexpr std::string_view asked = LocalStorage::Key::popGroupTime;
    const std::pair<PanelEnum, bool> leaves[] = {{PanelEnum::Shop, false},
                                                 {PanelEnum::Rank, false},
                                                 {PanelEnum::Slot, true},
                                                 {PanelEnum::Island, true}};
    for (auto [next, asks] : leaves) {
        bool marked = false;
        // With a chance of about one in three, 60 leaves without a single invitation have a
        // probability of about 3 in 100,000,000,000, so the loop does not fail by chance. Towards
        // the shop or the ranks all 60 run, and none may leave a mark.
        for (int leave = 0; leave < 60 && !marked; ++leave) {
            // Cleared before each leave, so that a mark found afterwards comes from this one.
            LocalStorage::DeleteKey(asked, LocalStorage::Scope::Player);
            panel.onLeave(next);
            marked = LocalStorage::GetInt(asked, 0, LocalStorage::Scope::Player) != 0;
        }
        EXPECT_EQ(marked, asks) << PanelEnumName(next);
        EXPECT_TRUE(entrance->redPointParent->activeSelf());
    }
}

TEST_F(CardAlbumTest, TheAlbumPopupKeepsSetPicturesOnlyWhileItIsOpen) {
    WriteSets(4);
    for (int s = 1; s <= 4; ++s)
        WriteSetPicture(s);
    WriteCache(CardManager::GetCardPackImageSubPath(2), "damaged");  // left as the template has it
    LoadPlayer(4, {{101, 1}});
    // Counted before the popup opens, so the checks concern just the textures that it adds.
    const int before = Texture::LiveCount();
    auto* album = QKCardPackPopupController::createAndPopup();
    ASSERT_NE(album, nullptr);
    std::vector<CardPackItem*> tiles = Tiles(*album);
    ASSERT_GE(tiles.size(), 4u);
    ASSERT_TRUE(tiles[0]->iconImage->picture);
    EXPECT_EQ(tiles[0]->iconImage->node().transform().size, (Vector2{160, 120}));
    EXPECT_FALSE(tiles[1]->iconImage->picture);
    // Four sets, but the damaged picture of set 2 gives no texture, which leaves three.
    EXPECT_EQ(album->cardPackTextureDic.Count(), 3u);
    EXPECT_EQ(Texture::LiveCount(), before + 3);
    tiles[0]->OnClick();  // a set popup over the album: its own pictures come and go with it
    auto* set = UIManager::Instance().FindUI<QKCardPopupController>();
    ASSERT_NE(set, nullptr);
    set->Close();
    album->Close();
    // Lets both popups finish closing; the texture count must then be back where it started.
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardPackPopupController>());
    EXPECT_EQ(Texture::LiveCount(), before);
}

TEST_F(CardAlbumTest, TheAlbumPopupOpensTheFirstWildCardAfterHalfASecond) {
    WriteSets(1);
    LoadPlayer(1, {});
    // The card expires at 9000, so at a server time of 1000 it is still valid and can be offered.
    LoginManager::Instance().updateServerTime(1'000);
    Item wild(ItemType::WildCard, 1, 1);
    wild.guid = 5;
    wild.expiredTime = 9'000;
    Cards().addWildCard(wild);
    ASSERT_NE(QKCardPackPopupController::createAndPopup(), nullptr);
    // Input is blocked during the wait, so no tap can get in before the exchange opens.
    EXPECT_FALSE(UIManager::Instance().canTouchPanel());
    Advance(0.4);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKWildCardController>());
    Advance(0.2);
    auto* exchange = UIManager::Instance().FindUI<QKWildCardController>();
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->wildCardItem.guid, 5);
}

TEST_F(CardAlbumTest, TheSetPopupWrapsAroundUnlockedSetsAndForgetsWhatItShowed) {
    WriteSets(5);  // set 5 opens on island 5: not reachable from island 4
    // On island 4 the sets 1 to 4 form the ring that the arrows go round.
    LoadPlayer(4, {{101, 1}, {205, 1}});
    Cards().addCardNew(205);
    Cards().addCardPackNew(2);
    Cards().addCardPackNew(3);
    int closedEvents = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::OnCloseCardPop, [&](IEventParam*) { ++closedEvents; });
    auto* popup = QKCardPopupController::createAndPopup(*TableManager::GetCardPackById(4));
    ASSERT_NE(popup, nullptr);
    popup->OnRight();
    EXPECT_EQ(popup->_data->id, 1);  // from the last unlocked set to the first
    popup->OnLeft();
    EXPECT_EQ(popup->_data->id, 4);
    // Two steps left from set 4, by way of set 3, which therefore counts as shown from here on.
    popup->OnLeft();
    popup->OnLeft();
    EXPECT_EQ(popup->_data->id, 2);
    // Index 4 is the fifth card of set 2, 205. It still carries its mark while the set is on view.
    EXPECT_TRUE(popup->items[4]->newObj->activeSelf());  // 205
    EXPECT_FALSE(popup->items[0]->newObj->activeSelf());
    popup->OnRight();  // set 3: purple
    EXPECT_EQ(popup->titleText->text, "Set 3");
    Shadow* shadow = popup->titleText->shadow();
    Outline* outline = popup->titleText->outline();
    ASSERT_TRUE(shadow && outline);
    // An Outline is itself a Shadow, so a lookup for the shadow could return the outline. They
    // must be two objects, or the second colour would overwrite the first.
    ASSERT_NE(static_cast<Shadow*>(outline), shadow);
    EXPECT_EQ(shadow->effectColor, *ParseHtmlColor("#7801aa"));
    EXPECT_EQ(outline->effectColor, *ParseHtmlColor("#500488"));
    EXPECT_TRUE(popup->rewardNode->activeSelf());  // incomplete: the reward and the hint
    popup->Close();
    // The popup went through 4, 1, 4, 3, 2 and 3: six showings of four different sets.
    EXPECT_EQ(closedEvents, 4);  // sets 4, 1, 2 and 3, each once however often it showed
    EXPECT_FALSE(Cards().isCardNew(205));
    EXPECT_EQ(Cards().getCardPackNew(2), 0);
    EXPECT_EQ(Cards().getCardPackNew(3), 0);
}

TEST_F(CardAlbumTest, AColourMissingFromTheTableKeepsTheTemplatesTitle) {
    WriteSets(1);
    // Replaces the table written just before with one whose colour, teal, has no entry of its own.
    WriteTable("cardpacks_en", R"([{"id":1,"name":"Odd","unlockIslandId":1,"color":"teal",
        "cards":[101,102,103,104,105,106,107,108,109]}])");
    LoadPlayer(1, {});
    auto* popup = QKCardPopupController::createAndPopup(*TableManager::GetCardPackById(1));
    ASSERT_NE(popup, nullptr);
    Outline* outline = popup->titleText->node().GetComponent<Outline>();
    // The template's half-transparent black and its background picture stay as they were.
    EXPECT_EQ(outline->effectColor, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(popup->titleBg->sprite, "title_bg");
    // Five digits are too few and g is not a hex digit, so neither text gives a colour.
    EXPECT_FALSE(ParseHtmlColor("#12345"));
    EXPECT_FALSE(ParseHtmlColor("#12345g"));
}

}  // namespace
}  // namespace tolvaro
