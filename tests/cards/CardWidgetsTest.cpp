/*
 * Checks how a texture reads its size and how card widgets draw: face or back, stars, spare-copy
 * badge, lock, picture source and the turn of a gained card. The widget tests load a player, put a
 * widget on a copy of a card template and let Init(cardId) draw. Texture::LiveCount() measures how
 * long pictures live, so it is compared with a value read beforehand and not with a fixed number.
 * The fixture keeps handles to the nodes it makes and destroys those still alive before the base
 * teardown.
 */
#include <gtest/gtest.h>

#include "cards/CardItem.h"
#include "cards/CardItemGain.h"
#include "cards/CardItemShow.h"
#include "cards/CardTexturePool.h"
#include "data/AtlasLoader.h"
#include "data/ResManager.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Texture.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScreenTemplate.h"
#include "support/CardTestSupport.h"

namespace tolvaro {
namespace {

using testing::CardTest;
using testing::PngHeader;

// A load that fails must leave a 1 x 1 texture, so the size is checked for the failing cases as
// well. The 20 bytes kept of the truncated header end right after the width, which fills bytes 16
// to 19 of a PNG, so the height is absent.
TEST(TextureTest, TakesItsSizeFromThePngHeaderOnly) {
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        int width, height;
    };
    // Offset 12 is the first letter of the first chunk's type, behind the 8 signature bytes and
    // the 4-byte length. IHDR becomes XHDR while the sizes after it stay valid.
    std::string wrongChunk = PngHeader(4, 4);
    wrongChunk[12] = 'X';
    const Case cases[] = {
        {"a picture", PngHeader(150, 210), true, 150, 210},
        {"truncated header", PngHeader(150, 210).substr(0, 20), false, 1, 1},
        {"not a PNG", "card picture 1\n", false, 1, 1},
        {"no IHDR first", wrongChunk, false, 1, 1},
        {"zero width", PngHeader(0, 5), false, 1, 1},
        {"absurd size", PngHeader(1u << 30, 5), false, 1, 1},
    };
    const int before = Texture::LiveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture texture;
        // A texture counts from its construction, before anything is loaded; the check after the
        // loop shows that failed loads give their count back too.
        EXPECT_EQ(Texture::LiveCount(), before + 1);
        EXPECT_EQ(texture.LoadImage(c.bytes), c.loads);
        EXPECT_EQ(texture.width(), c.width);
        EXPECT_EQ(texture.height(), c.height);
    }
    EXPECT_EQ(Texture::LiveCount(), before);
}

class CardWidgetsTest : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(3);
    }
    // A card widget of type T on a copy of the card template.
    template <class T>
    T& Make(const std::string& prefab = "CardItemShow") {
        TemplatePtr tmpl = ResManager::Instance().LoadScenePrefab("Card", prefab);
        EXPECT_TRUE(tmpl);
        Node& node = ScreenTemplate::Instantiate(*tmpl);
        _nodes.emplace_back(&node);
        return node.AddComponent<T>();
    }
    // Some tests destroy their cards themselves, which is why a handle is tested before its node
    // is destroyed.
    void TearDown() override {
        for (auto& n : _nodes)
            if (n)
                Node::Destroy(*n);
        Step(0);
        CardTest::TearDown();
    }
    // A star counts when its handle is set, its node is active and it is lit, so a lit star on a
    // hidden node is left out. Compared with ShownStars, this tells a locked one-star card (1
    // shown, 0 lit) from a card without stars.
    static int LitStars(const CardItemBase& card) {
        int lit = 0;
        for (const auto& s : card.stars)
            if (s && s->node().activeSelf() && s->IsLight())
                ++lit;
        return lit;
    }
    static int ShownStars(const CardItemBase& card) {
        int shown = 0;
        for (const auto& s : card.stars)
            if (s && s->node().activeSelf())
                ++shown;
        return shown;
    }
    std::vector<Handle<Node>> _nodes;
};

// The badge shows the copies beyond the first: 101 is owned three times, hence +2. The stars shown
// follow starLevel and light up together with the face. In show mode ownership stops mattering but
// the island does not: 102 is unowned and shows its face, while 301 needs island 3 and the player
// is on 2.
TEST_F(CardWidgetsTest, FacesBacksStarsAndBadges) {
    LoadPlayer(2, {{309, 1}, {101, 3}});
    WriteTable("cards_en",
               R"([{"id":101,"name":"Anchor","unlockIslandId":1,"starLevel":3,"grade":1},
        {"id":102,"name":"Rope","unlockIslandId":1,"starLevel":3,"grade":1},
        {"id":109,"name":"Ship","unlockIslandId":1,"starLevel":5,"grade":5},
        {"id":301,"name":"Far","unlockIslandId":3,"starLevel":1,"grade":1}])");
    // Comes after the write, so that Init looks its cards up in these four rows and not in a table
    // loaded earlier.
    TableManager::ReleaseForTests();
    struct Case {
        const char* what;
        int32_t cardId;
        bool showFlag;
        bool face, golden;
        int shown, lit;
        bool extra;
        std::string extraText;
    };
    const Case cases[] = {
        {"owned with spares", 101, false, true, false, 3, 3, true, "+2"},
        {"unowned normal card: plain back", 102, false, false, false, 3, 0, false, ""},
        {"unowned golden card: golden back", 109, false, false, true, 5, 0, false, ""},
        {"show mode, unlocked", 102, true, true, false, 3, 3, false, ""},
        {"show mode, locked", 301, true, false, false, 1, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& card = Make<CardItem>();
        // The mode has to be set before Init, which does the drawing; nothing asks for a redraw
        // before the checks.
        card.setShowFlag(c.showFlag);
        card.Init(c.cardId);
        EXPECT_EQ(card.iconImage->node().activeSelf(), c.face);
        EXPECT_EQ(card.cardBackImage->node().activeSelf(), !c.face);
        EXPECT_EQ(card.backGoldenFrame->activeSelf(), c.golden);
        EXPECT_EQ(ShownStars(card), c.shown);
        EXPECT_EQ(LitStars(card), c.lit);
        EXPECT_EQ(card.extraQuantityObj->activeSelf(), c.extra);
        if (c.extra) {
            EXPECT_EQ(card.extraQuantityText->text, c.extraText);
        }
    }
}

// One widget passes through three states: locked by island 3, unlocked by a second Init with 101,
// then show-only. The counter stays 0, becomes 1 and stays 1, so Init must clear the lock of the
// card before it.
TEST_F(CardWidgetsTest, ALockedCardShowsItsIslandAndIgnoresTaps) {
    LoadPlayer(1, {});
    auto& card = Make<CardItem>();
    int opened = 0;
    card.openDetail = [&](const TableCard&) { ++opened; };
    card.Init(301);
    EXPECT_TRUE(card.isLocked());
    ASSERT_TRUE(card.lockObj);
    EXPECT_TRUE(card.lockObj->activeSelf());
    EXPECT_NE(card.lockText->text.find('3'), std::string::npos) << card.lockText->text;
    card.OnClick();
    EXPECT_EQ(opened, 0);
    card.Init(101);
    card.OnClick();  // unlocked and not only shown
    EXPECT_EQ(opened, 1);
    card.setShowOnly(true);
    card.OnClick();
    EXPECT_EQ(opened, 1);
}

// The same widget is initialised again and again, so a card without art must still clear what the
// card before it left: the picture after 101, the sprite after 1. The base count is read once the
// widget exists, so it moves with the pictures alone.
TEST_F(CardWidgetsTest, PicturesComeFromTheCacheTheWildCardAtlasOrNowhere) {
    LoadPlayer(2, {{101, 1}, {102, 1}});
    WriteCardPicture(101);
    WriteCache(CardManager::GetCardImageSubPath(102), "not a picture");
    auto& show = Make<CardItemShow>();
    const int before = Texture::LiveCount();
    show.Init(101);
    ASSERT_TRUE(show.iconImage->picture);
    EXPECT_EQ(show.iconImage->picture->size.x, 150);
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    show.Init(102);  // unreadable file: an empty face, the old picture let go
    EXPECT_FALSE(show.iconImage->picture);
    EXPECT_EQ(Texture::LiveCount(), before);
    show.Init(103);  // no file at all
    EXPECT_FALSE(show.iconImage->picture);
    AtlasLoader::Instance();
    show.Init(1);  // the plain wild card: its art sprite
    EXPECT_EQ(show.iconImage->sprite, "card_1");
    show.Init(2);  // another special card: nothing
    EXPECT_TRUE(show.iconImage->sprite.empty());
    EXPECT_FALSE(show.iconImage->picture);
}

TEST_F(CardWidgetsTest, ThePoolSharesPicturesIsBoundedAndFreesWhatItForgets) {
    LoadPlayer(3, {});
    for (int id : {101, 102, 103})
        WriteCardPicture(id);
    Node& holder = Node::Create("Holder");
    _nodes.emplace_back(&holder);
    auto& pool = holder.AddComponent<CardTexturePool>();
    const int before = Texture::LiveCount();
    auto& a = Make<CardItemShow>();
    auto& b = Make<CardItemShow>();
    a.setCardTexturePool(&pool);
    b.setCardTexturePool(&pool);
    a.Init(101);
    b.Init(101);
    EXPECT_EQ(a.iconImage->picture, b.iconImage->picture);  // decoded once
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    // Replacing a stored picture frees the old texture once no widget shows it.
    a.Init(102);
    b.Init(102);
    pool.setSprite(102, Sprite::Whole(std::make_shared<Texture>(2, 2)));
    // Until here both cards show the old 102, so 101, the old 102 and its 2 x 2 replacement are
    // alive. Moving both cards on frees the old one and loads 103, which makes three again.
    a.Init(103);
    b.Init(103);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(Texture::LiveCount(), before + 3);  // 101, the replacement and 103
    // Had the pool kept 103, the picture on the cards would be one of the pooled ones and the live
    // count would stop at kCapacity. The extra one shows that 103 was dropped and lives on through
    // the two cards.
    for (int32_t id = 1000; id < 1000 + CardTexturePool::kCapacity; ++id)
        pool.setSprite(id, Sprite::Whole(std::make_shared<Texture>()));
    EXPECT_EQ(pool.Count(), CardTexturePool::kCapacity);
    EXPECT_EQ(Texture::LiveCount(), before + CardTexturePool::kCapacity + 1);  // 103 is shown
    pool.clearPool();
    EXPECT_EQ(Texture::LiveCount(), before + 1);
    Node::Destroy(a.node());
    Node::Destroy(b.node());
    Step(0);
    EXPECT_EQ(Texture::LiveCount(), before);
}

// The checks fall at two moments: 0.05 s after the flip, when the face, the new mark and the full
// width must be in place, and a second later, when a new card has sent its three stars. A repeat
// copy turns the same way but sends none.
TEST_F(CardWidgetsTest, AFirstCopyFlipsWithItsNewMarkAndSendsItsStars) {
    struct Case {
        const char* what;
        int32_t copies;
        bool isNew;
        int stars;
    };
    // 309 is worth three stars, 101 one.
    const Case cases[] = {{"first copy", 1, true, 3}, {"repeat copy", 2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the profile of the case before, so that 309 has exactly this case's copies; IsNew
        // depends on that number.
        HProfileManager::Release();
        LoadPlayer(3, {{309, c.copies}});
        auto& card = Make<CardItemGain>("CardItemGain");
        card.Init(309);
        card.ShowBack();
        EXPECT_FALSE(card.iconImage->node().activeSelf());
        EXPECT_EQ(card.IsNew(), c.isNew);
        card.TurnToFront();
        Advance(CardItemGain::kFlipSeconds + 0.05);
        EXPECT_TRUE(card.iconImage->node().activeSelf());
        EXPECT_EQ(card.newObj->activeSelf(), c.isNew);
        EXPECT_FLOAT_EQ(card.node().transform().scale.x, 1);
        Advance(1);
        EXPECT_EQ(card.StarsSent(), c.stars);
        EXPECT_EQ(static_cast<int>(card.flyStarNode->childCount()), c.stars);
    }
}

TEST_F(CardWidgetsTest, DestroyingACardStopsItsRemainingStars) {
    LoadPlayer(3, {{309, 1}});
    auto& card = Make<CardItemGain>("CardItemGain");
    card.Init(309);
    // Read after Init and before the turn, so routines beyond this number belong to the turn.
    const size_t routines = Routines::Count();
    card.TurnToFront();
    Advance(CardItemGain::kFlipSeconds + 0.12);  // the first star or two are under way
    const int sent = card.StarsSent();
    // The destroy must fall between the first star and the last, or nothing would be left to stop.
    // A change to the star timing may need another wait above.
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, 3);
    EXPECT_GT(Routines::Count(), routines);
    Node::Destroy(card.node());
    Advance(1);
    EXPECT_EQ(Routines::Count(), routines);
}

}  // namespace
}  // namespace tolvaro
