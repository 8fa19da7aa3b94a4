/*
 * Drives the island map popup through a fake content server and a stepped clock, and checks which
 * entries have cells, where the list comes to rest and which pictures are requested. A test first
 * fills the island table and the player's profile, then opens the map, since the map builds its
 * entries from both. Island ids count from 1 while cell and entry indexes count from 0, so island
 * 10 is entry 9, and one coming-soon entry follows the last island. Pictures pass from the fake
 * server through the digest check to the cache and the cells, and the request log of the fake
 * shows which fetches were made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/DataFolder.h"
#include "engine/Node.h"
#include "engine/ui/Input.h"
#include "island/map/IslandMapIcons.h"
#include "island/map/QKMapController.h"
#include "island/map/QKMapItem.h"
#include "island/map/QKMapScrollView.h"
#include "profile/HProfileManager.h"
#include "support/CardTestSupport.h"
#include "support/FakeHttp.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {

// The island map on the client's own UI manager, tables and cache; the content server is fake.
class IslandMapTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        http = testing::FakeHttp::Install();
        LocaleManager::Instance().ResetTexts({{1, "map_coming_soon", "Coming soon"}});
    }
    // The UI goes first and one frame runs while the managers still exist, so controllers being
    // torn down can still reach them. The fake server is dropped only after that.
    void TearDown() override {
        UIManager::DestroySelf();
        Step(0);
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        http.reset();
        NetTest::TearDown();
    }
    // Names run from isle_1 to isle_count, so the name at list index i belongs to island i + 1.
    static void Islands(int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i)
            names.push_back("isle_" + std::to_string(i));
        TableManager::setIslandList(names);
    }
    // The island id is the 1-based one: PlayerOn(10) puts the player on entry 9. With lastReached
    // the profile also says the final island is behind the player, which moves the current entry
    // on to coming soon.
    static void PlayerOn(int32_t islandId, bool lastReached = false) {
        HProfile p;
        p._id = "p1";
        p.reachedMaxIsland = lastReached ? 1 : 0;
        p.island = Island{islandId, "isle_" + std::to_string(islandId), 0,
                          std::vector<int32_t>{0, 0, 0, 0, 0}};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    // Needs Islands and PlayerOn to have run. Both frames are required before any position is
    // read, because after the first one the cells exist but the list is not yet centred.
    QKMapController& OpenMenuMap() {
        map = QKMapController::createAndPopup(true);
        EXPECT_NE(map, nullptr);
        Step(0);  // start: the cells are made
        Step(0);  // and centred one frame later
        return *map;
    }
    QKMapScrollView& View() { return *map->scrollView(); }
    // Adds the cell's place in the content to the content's own shift, so 0 means the cell sits in
    // the middle of the view. An index without a cell gives NAN, which fails every EXPECT_NEAR
    // instead of passing as centred.
    float OffsetOf(int index) {
        QKMapScrollViewCell* cell = View().GetCell(index);
        return cell ? cell->node().transform().position.y + View().content()->transform().position.y
                    : NAN;
    }
    // Null when the index has no cell at present, so tests check the pointer before they rely on
    // an entry far from the centre.
    QKMapItem* Item(int index) {
        QKMapScrollViewCell* cell = View().GetCell(index);
        return cell ? cell->node().GetComponent<QKMapItem>() : nullptr;
    }
    // A drag on the list by `dy` UI units, then the snap's tween.
    void Drag(float dy) {
        const Vector3 at = WorldPosition(View().node());
        ASSERT_TRUE(Input::DragAt({at.x, at.y}, {at.x, at.y + dy})) << Input::LastMiss();
        // Waits slightly longer than the tween, because a drag that begins during the snap is
        // ignored and the next one would be lost.
        Advance(QKMapScrollView::ScrollToCenterDuration + 0.1);
    }
    // Counts downwards, as the cells do from top to bottom: top 12 and count 7 give 12, 11, 10, 9,
    // 8, 7, 6.
    std::vector<int> Contiguous(int top, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i)
            v.push_back(top - i);
        return v;
    }
    // The manifest lists the map pictures with these bodies' digests.
    void PublishIcons(const std::map<std::string, std::string>& icons) {
        std::string entries;
        for (const auto& [suffix, body] : icons)
            entries += (entries.empty() ? "" : ",") +
                       ("\"" + suffix + "\":\"" + Util::getMd5(body) + "\"");
        http->Serve(
            "Version/project.version",
            R"({"app_version":50,"md5":"m1","fileList":{"IslandMapIcon":{)" + entries + "}}}");
        // The manifest must be served before this check asks for it. The twenty frames that follow
        // give the check one second of game time to finish.
        DownloadManager::Instance().checkUpdateInGame(nullptr, nullptr);
        for (int i = 0; i < 20; ++i)
            Step(0.05);
        ASSERT_NE(DownloadManager::Instance().getProjectVersion(), nullptr);
    }
    // Dereferences the result directly, so it suits only names that yield a suffix, as the isle_N
    // names do.
    static std::string Suffix(int island) {
        return *IslandMapIcons::Suffix("isle_" + std::to_string(island));
    }
    // Writes straight to the path where the map looks for a cached picture, so a test can begin
    // with one on disk and no request made.
    static void Cache(const std::string& suffix, const std::string& body) {
        ASSERT_TRUE(ResUtil::SaveFile(IslandMapIcons::PathOf(suffix), body));
    }

    std::shared_ptr<testing::FakeHttp> http;
    // Not owned here, and null until a test opens the map. Once the map has closed itself the
    // pointer must not be used; the sailing test looks the controller up in the UI manager
    // instead.
    QKMapController* map = nullptr;
};

TEST_F(IslandMapTest, FiftyIslandsKeepSevenCellsCentredOnThePlayersIsland) {
    Islands(50);
    PlayerOn(10);
    QKMapController& m = OpenMenuMap();
    EXPECT_EQ(m.totalCount, 51);  // and the coming-soon entry
    EXPECT_EQ(m.GetCurrIslandIdx(), 9);
    // Seven cells around entry 9 means three on either side, 12 down to 6.
    EXPECT_EQ(View().CellIndexes(), Contiguous(12, 7));  // the highest island on top
    EXPECT_EQ(View().centeringIdx, 9);
    EXPECT_NEAR(OffsetOf(9), 0, 0.01);
    ASSERT_NE(Item(9), nullptr);
    EXPECT_EQ(Item(9)->NameShown(), "10. isle_10");
    EXPECT_TRUE(Item(9)->ShipShown());
    EXPECT_FALSE(Item(8)->ShipShown());
    // Entry 10 is island 11, the first one beyond the player, so locking starts right after the
    // current entry.
    EXPECT_TRUE(Item(10)->locked);
    EXPECT_FALSE(Item(9)->locked);
}

TEST_F(IslandMapTest, DragsSnapToAnIslandAndTheCellsFollowTheList) {
    Islands(50);
    PlayerOn(10);
    OpenMenuMap();
    // A twentieth of the screen height is the length that separates a short drag from a long one;
    // the factors 0.5 and 1.2 below fall on either side of it.
    const float twentieth = UIManager::UIScreenSize().y / 20;
    struct Case {
        float dy;
        int centred;
        const char* why;
    };
    // The cases are chained: each drag starts where the last one came to rest. Entries are 220
    // units apart, so from 9 a drag of -660 reaches 12, then -4400 adds twenty and reaches 32. The
    // last, +8800, would go forty down to -8 and stops at 0.
    const Case cases[] = {
        {twentieth * 0.5f, 9, "a short drag snaps back"},
        {twentieth * 1.2f, 8,
         "a long drag ending nearest the same island moves one, down the list"},
        {-twentieth * 1.2f, 9, "and one back up"},
        {-220.0f * 3, 12, "three pitches down shows the island three above"},
        {-220.0f * 20, 32, "far up the list the same seven cells show the entries there"},
        {220.0f * 40, 0, "past the first island the list stops there"},
    };
    for (const Case& c : cases) {
        Drag(c.dy);
        EXPECT_EQ(View().centeringIdx, c.centred) << c.why;
        EXPECT_NEAR(OffsetOf(c.centred), 0, 0.5) << c.why;
        EXPECT_EQ(View().CellIndexes().size(), 7u) << c.why;
        const std::vector<int> indexes = View().CellIndexes();
        // Neighbouring cells must differ by exactly one, which catches a cell that was recycled to
        // the wrong index or left behind by a long drag.
        for (size_t i = 1; i < indexes.size(); ++i)
            EXPECT_EQ(indexes[i], indexes[i - 1] - 1) << c.why;
    }
}

TEST_F(IslandMapTest, ADragWhileSnappingIsIgnored) {
    Islands(50);
    PlayerOn(10);
    OpenMenuMap();
    const Vector3 at = WorldPosition(View().node());
    // Uses the input directly and not Drag, which would wait for the tween; here the snap has to
    // be still running. Three pitches of 220 make 660, so its target is entry 12.
    ASSERT_TRUE(Input::DragAt({at.x, at.y}, {at.x, at.y - 660}));
    EXPECT_TRUE(View().scrollingToCenter);
    const float y = View().content()->transform().position.y;
    // The handlers are called by hand in mid-snap. The content must not move at all, hence the
    // exact comparison of y.
    View().OnBeginDrag({0, 0});
    View().OnDrag({0, 500});
    EXPECT_EQ(View().content()->transform().position.y, y);
    Advance(QKMapScrollView::ScrollToCenterDuration + 0.1);
    EXPECT_EQ(View().centeringIdx, 12);
}

TEST_F(IslandMapTest, FewerEntriesThanCellsMakeOneCellEach) {
    Islands(2);
    PlayerOn(1);
    OpenMenuMap();
    // Two islands and coming soon make three entries, fewer than the seven cells, so the indexes
    // are 2, 1, 0.
    EXPECT_EQ(View().CellIndexes(), Contiguous(2, 3));
    EXPECT_EQ(Item(2)->NameShown(), "3. Coming soon");
    EXPECT_EQ(Item(2)->comingSoonImage->material, ImageMaterial::GrayScale);  // not reached yet
}

TEST_F(IslandMapTest, TheLastIslandReachedCentresOnComingSoonWithTheShip) {
    Islands(5);
    PlayerOn(5, true);
    OpenMenuMap();
    EXPECT_EQ(map->totalCount, 6);
    // The player's island is entry 4, but with the last island finished the map centres on entry
    // 5, coming soon, and the ship and normal colours go there too.
    EXPECT_EQ(View().centeringIdx, 5);
    EXPECT_NEAR(OffsetOf(5), 0, 0.01);
    QKMapItem* soon = Item(5);
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->NameShown(), "6. Coming soon");
    EXPECT_TRUE(soon->ShipShown());
    EXPECT_EQ(soon->comingSoonImage->material, ImageMaterial::Default);
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(Item(i)->ShipShown()) << i;
}

TEST_F(IslandMapTest, NearbyPicturesWithAMatchingDigestAreNotFetchedAgain) {
    Islands(10);
    PlayerOn(3);
    const std::string current = testing::PngHeader(20, 10);
    // Covers both edges of the range: island 7 is published but lies one past it, and island 2
    // lies just behind the player.
    PublishIcons({{Suffix(3), current},
                  {Suffix(4), current},
                  {Suffix(5), current},
                  {Suffix(6), current},
                  {Suffix(7), current}});
    Cache(Suffix(3), current);                   // as published
    // The cached bytes differ from the published ones, so the digests differ and the file counts
    // as outdated even though it exists.
    Cache(Suffix(4), testing::PngHeader(1, 1));  // an older picture
    // Forgets the requests made while the manifest was fetched, leaving only those of the call
    // under test.
    http->requested.clear();
    QKMapController::DownloadIslandMapIconsNearBy();
    Step(0);
    // Islands 3 to 6: the matching one stays, the changed and the missing ones are fetched.
    EXPECT_EQ(http->CountOf(Suffix(3)), 0u);
    EXPECT_EQ(http->CountOf(Suffix(4)), 1u);
    EXPECT_EQ(http->CountOf(Suffix(5)), 1u);
    EXPECT_EQ(http->CountOf(Suffix(6)), 1u);
    EXPECT_EQ(http->CountOf(Suffix(7)), 0u);
    EXPECT_EQ(http->CountOf(Suffix(2)), 0u);
}

TEST_F(IslandMapTest, ADevelopmentHostFetchesNearbyPicturesOnlyWhenSimulatingADevice) {
    Islands(10);
    PlayerOn(3);
    const std::filesystem::path project = DataFolder::Path() / "project";
    std::filesystem::create_directories(project);
    setenv("TOLVARO_PACKAGE_PATH", project.string().c_str(), 1);
    struct Case {
        const char* simulate;
        size_t fetched;
    };
    // No manifest is published and nothing is cached, so all of islands 3 to 6 are due: four
    // requests when a device is simulated, none otherwise.
    for (const Case& c : {Case{"0", 0u}, Case{"1", 4u}}) {
        setenv("TOLVARO_SIMULATE_MODE", c.simulate, 1);
        http->requested.clear();
        QKMapController::DownloadIslandMapIconsNearBy();
        Step(0);
        EXPECT_EQ(http->requested.size(), c.fetched) << "simulate " << c.simulate;
    }
    // The map itself fetches a missing picture and shows it, but keeps it only in memory.
    unsetenv("TOLVARO_PACKAGE_PATH");
    OpenMenuMap();  // its screens come from the device's package
    Step(0);
    QKMapItem* own = Item(2);
    ASSERT_NE(own, nullptr);
    // The server has had nothing for this picture so far, so the entry starts out empty and the
    // later Refresh is what fills it.
    EXPECT_FALSE(own->IconShown());
    setenv("TOLVARO_PACKAGE_PATH", project.string().c_str(), 1);
    setenv("TOLVARO_SIMULATE_MODE", "0", 1);
    http->Serve(Suffix(3), testing::PngHeader(40, 30));
    own->Refresh(2);
    Step(0);
    EXPECT_TRUE(own->IconShown());
    // Environment variables belong to the whole process, so they are removed here or they would
    // carry over into the tests that follow.
    unsetenv("TOLVARO_PACKAGE_PATH");
    unsetenv("TOLVARO_SIMULATE_MODE");
    EXPECT_TRUE(std::filesystem::is_empty(project));
}

TEST_F(IslandMapTest, IslandNamesThatCannotNameAFileAreNeverFetched) {
    TableManager::setIslandList(std::vector<std::string>{"isle_1", "../../etc/passwd", "a/b"});
    PlayerOn(1);
    // A name holding a path separator gets no suffix, and without a suffix there is neither a
    // cache path nor a request.
    EXPECT_FALSE(IslandMapIcons::Suffix("../../etc/passwd"));
    EXPECT_FALSE(IslandMapIcons::Suffix("a/b"));
    QKMapController::DownloadIslandMapIconsNearBy();
    Step(0);
    // The player's island and the two after it are in range, but only isle_1 has a usable name, so
    // a single request goes out.
    ASSERT_EQ(http->requested.size(), 1u);
    EXPECT_EQ(http->requested[0], Suffix(1));
    OpenMenuMap();
    ASSERT_NE(Item(1), nullptr);
    EXPECT_FALSE(Item(1)->IconShown());
    EXPECT_EQ(http->requested.size(), 2u);  // the map's own try for island 1 only
}

TEST_F(IslandMapTest, APictureIsFetchedOnceCachedAndShownGreyWhileLocked) {
    Islands(3);
    PlayerOn(1);
    http->Serve(Suffix(2), testing::PngHeader(40, 31));
    OpenMenuMap();
    Step(0);
    QKMapItem* locked = Item(1);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->IconShown());
    EXPECT_EQ(locked->iconImage->material, ImageMaterial::GrayScale);
    // The served picture is 40 by 31; the odd height is brought down to 30.
    EXPECT_EQ(locked->iconImage->node().transform().size, (Vector2{40, 30}));  // an even height
    EXPECT_TRUE(ResUtil::ReadFile(IslandMapIcons::PathOf(Suffix(2))).has_value());
    EXPECT_EQ(map->CachedTextureCount(), 1u);
    // A picture that cannot be had is asked for once and leaves the entry empty.
    EXPECT_EQ(http->CountOf(Suffix(1)), 1u);
    EXPECT_FALSE(Item(0)->IconShown());
    // The counter goes to its limit after the one failed request, which is what keeps the entry
    // from asking again.
    EXPECT_EQ(Item(0)->tryDownloadCnt, QKMapItem::DOWNLOAD_RETRY_LIMIT);
}

TEST_F(IslandMapTest, AfterAnIslandTheShipSailsAndTheMapClosesByItselfOnce) {
    Islands(5);
    PlayerOn(2);
    int shown = 0;
    int closed = 0;
    // Passing false opens the map in its after-an-island form: no close button, touches blocked,
    // and the map runs on its own from showing to closing.
    map = QKMapController::createAndPopup(
        false, [&] { ++shown; }, [&] { ++closed; });
    ASSERT_NE(map, nullptr);
    Step(0);
    Step(0);
    InteractMaskController* mask = UIManager::Instance().interactMask.Get();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isForbidTouch());
    EXPECT_FALSE(map->node().Find("CloseButton")->activeSelf());
    Advance(0.5);
    EXPECT_EQ(shown, 1);
    QKMapItem* item = Item(1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->ShipShown());
    // The map is already reported as shown, yet the ship still rests at its starting point until
    // the sail delay has passed.
    EXPECT_EQ(item->shipImage->node().transform().position, item->shipFrom->transform().position);
    // The waits run a little past each phase, 0.1 seconds here and 0.5 at the close, so no check
    // depends on the exact frame in which a phase ends.
    Advance(QKMapController::kSailDelay + 0.1);
    EXPECT_TRUE(map->Sailing());
    Advance(QKMapController::kSailSeconds);
    EXPECT_EQ(item->shipImage->node().transform().position, item->shipTo->transform().position);
    EXPECT_EQ(closed, 0);
    Advance(QKMapController::kCloseAfterSail + 0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown, 1);
    // The touch block has to be lifted with the map, or the player could tap nothing afterwards.
    EXPECT_FALSE(mask->isForbidTouch());
    EXPECT_EQ(UIManager::Instance().FindUI<QKMapController>(), nullptr);
}

}  // namespace
}  // namespace tolvaro
