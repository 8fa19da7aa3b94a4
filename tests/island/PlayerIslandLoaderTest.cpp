/*
 * Exercises the loaders that fetch an island from a content server, cache it on disk and build its
 * objects, and the hand-over of those objects to the island and slot managers. Publish puts
 * bundles, pictures and version lists on a fake HTTP server; a loader then downloads what the
 * cache lacks and calls back when done. Objects are obtained from the loader before it is
 * released, after which their new owner keeps the bundle referenced. Time moves through Step and
 * Advance, so slow downloads, popups and failed repairs are played out frame by frame.
 */
#include "island/PlayerIslandLoader.h"

#include <gtest/gtest.h>

#include "core/Util.h"
#include "data/AtlasLoader.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingLevelProperty.h"
#include "island/IslandController.h"
#include "island/PlayerIslandManager.h"
#include "island/QKTargetIslandLoadingController.h"
#include "island/TargetIslandLoader.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "slot/reels/SlotReels.h"
#include "support/BundleWriter.h"
#include "support/EngineTest.h"
#include "support/FakeHttp.h"
#include "support/TempDataDir.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

// The island "isle": a house with two levels (each a normal and a damaged picture) and a slot
// with its own reel strips.
const char* kIslandTemplate = R"({"name":"isle_island","components":[{"type":"IslandController"}],
  "children":[{"name":"house","children":[
    {"name":"level1","children":[
      {"name":"normal","components":[{"type":"Image","sprite":"t1"},
        {"type":"BuildingLevelProperty","ImageUrlSuffix":"/isle/isle_texture/isle_house1.png"}]},
      {"name":"damaged","components":[{"type":"Image","sprite":"t1d"},
        {"type":"BuildingLevelProperty","ImageUrlSuffix":"/isle/isle_texture/isle_house1_damaged.png","damaged":true}]}]},
    {"name":"level2","children":[
      {"name":"normal","components":[{"type":"Image","sprite":"t2"},
        {"type":"BuildingLevelProperty","ImageUrlSuffix":"/isle/isle_texture/isle_house2.png"}]},
      {"name":"damaged","components":[{"type":"Image","sprite":"t2d"},
        {"type":"BuildingLevelProperty","ImageUrlSuffix":"/../../outside.png","damaged":true}]}]}]}]})";
// The reels carry their own strips; a test reads id 7 back after init() to prove that they came
// from this bundle.
const char* kSlotTemplate = R"({"name":"isle_slot","components":[{"type":"SlotReels",
  "reels":{"id":7,"reels":[[1,2,3],[3,2,1],[2,1,3]]}}],"children":[{"name":"MainBody"}]})";

class IslandLoaderTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::remove_all(ResUtil::PersistDataPath());  // every case starts with an empty cache
        http = testing::FakeHttp::Install();
        HProfile p;
        p.island = Island{3, "isle", 0, std::vector<int32_t>{12, 0, 0, 0, 0}};
        HProfileManager::Instance().SetProfile(p, 0);
        UIManager::Instance();
    }
    void TearDown() override {
        // These services are released before the offline server replaces the fake, so none of them
        // sees the switch.
        DownloadManager::Release();
        HProfileManager::Release();
        LoginManager::Release();
        NetManager::DestroySelf();
        UIManager::DestroySelf();
        AtlasLoader::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        testing::FakeHttp::InstallOffline();
        EngineTest::TearDown();
    }
    // Builds a bundle by writing it to a scratch file and reading that back. The entries must not
    // be empty, as the first one's content names the file; a failed read yields an empty string.
    static std::string BundleBytes(const std::map<std::string, std::string>& entries) {
        // Beside the cache folder rather than in it, so that the cache stays empty for the loader.
        const fs::path scratch = fs::path(ResUtil::PersistDataPath()).parent_path() /
                                 ("bundle-" + Util::getMd5(entries.begin()->second));
        testing::WriteBundle(scratch, entries);
        std::string bytes = ResUtil::ReadFile(scratch).value_or("");
        fs::remove(scratch);
        return bytes;
    }
    // Publishes the island on the fake content server.
    void Publish() {
        std::map<std::string, std::string> files{
            {"Island/isle/isle_island.bdl", BundleBytes({{"isle_island.json", kIslandTemplate}})},
            {"Island/isle/isle_slot.bdl",
             BundleBytes(
                 {{"isle_slot.json", kSlotTemplate}, {"isle_icon_atlas", R"({"sprites":["a"]})"}})},
            {"Island/isle/isle_texture/isle_house1.png", "house one"},
            {"Island/isle/isle_texture/isle_house2.png", "house two"},
            {"Island/isle/isle_texture/isle_house1_damaged.png", "house one damaged"}};
        std::string version;
        // Serves each file and records the MD5 of the same bytes, so the list and the content
        // cannot disagree. A comma goes in front of each entry but the first, which keeps the JSON
        // valid.
        for (const auto& [path, bytes] : files) {
            http->Serve(path, bytes);
            version +=
                (version.empty() ? "" : ",") + ("\"" + path + "\":\"" + Util::getMd5(bytes) + "\"");
        }
        // The braces must be closed before hashing: project.version names the MD5 of the finished
        // isle.version text, which in turn names that of each file.
        version = "{" + version + "}";
        http->Serve("Island/isle/isle.version", version);
        http->Serve("Version/project.version",
                    R"({"md5":"m","fileList":{"Island":{"Island/isle/isle.version":")" +
                        Util::getMd5(version) + "\"}}}");
    }
    bool InputBlocked() const { return !UIManager::Instance().canTouchPanel(); }

    std::shared_ptr<testing::FakeHttp> http;
};

using PlayerIslandLoaderTest = IslandLoaderTest;

TEST_F(PlayerIslandLoaderTest, ReportsFailureForAnIslandNameThatCannotNameFiles) {
    struct Case {
        std::optional<Island> island;
        bool ok;
    };
    // No island at all counts as success; a name with path parts or a space does not.
    const Case cases[] = {{std::nullopt, true},
                          {Island{1, "../../etc", 0, std::nullopt}, false},
                          {Island{1, "Island 1", 0, std::nullopt}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.island ? c.island->name : "none");
        PlayerIslandLoader& loader = PlayerIslandLoader::Create();
        // Empty until the callback runs, which keeps "not called yet" apart from "called with
        // false".
        std::optional<bool> result;
        loader.LoadPlayerIsland(c.island, [&result](bool ok) { result = ok; });
        EXPECT_FALSE(result);  // always on a later frame
        Step(0.02);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.ok);
        // Neither a refused name nor an absent island may lead to a request.
        EXPECT_TRUE(http->requested.empty());
        loader.Release();
        Step(0);
    }
}

TEST_F(PlayerIslandLoaderTest, AMissingIslandIsDownloadedThenBuiltFromItsBundles) {
    Publish();
    http->files["Island/isle/isle_slot.bdl"].hold = true;  // a slow download
    PlayerIslandLoader& loader = PlayerIslandLoader::Create();
    std::optional<bool> result;
    loader.LoadPlayerIsland(HProfileManager::Instance().Profile().island,
                            [&result](bool ok) { result = ok; });
    Step(0.1);
    EXPECT_TRUE(InputBlocked());  // held at once, the popup only after a second
    EXPECT_EQ(loader.LoadingPopup(), nullptr);
    // With the step before, 1.3 seconds have passed, beyond the popup's one-second delay.
    Advance(1.2, 0.1);
    ASSERT_NE(loader.LoadingPopup(), nullptr);
    http->AnswerHeld();
    Advance(0.5, 0.1);
    ASSERT_EQ(result, true);
    EXPECT_EQ(loader.LoadingPopup(), nullptr);
    EXPECT_FALSE(InputBlocked());

    // Island, pictures from the cache, slot with the bundle's strips, icon atlas.
    IslandController* ctrl = loader.GetIslandController();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(loader.TextureInited());
    EXPECT_EQ(ctrl->Textures().size(), 3u);  // the escaping suffix is refused
    EXPECT_EQ(ctrl->node().Find("house/level2/normal")->GetComponent<Image>()->sprite,
              "Island/isle/isle_texture/isle_house2.png");
    // The refused picture leaves the sprite named in the template.
    EXPECT_EQ(ctrl->node().Find("house/level2/damaged")->GetComponent<Image>()->sprite, "t2d");
    Node* slot = loader.ObtainSlotObj();
    ASSERT_NE(slot, nullptr);
    SlotReels* reels = slot->GetComponent<SlotReels>();
    ASSERT_NE(reels, nullptr);
    ASSERT_TRUE(reels->init());
    EXPECT_EQ(reels->ReelsId(), 7);
    EXPECT_EQ(loader.ObtainSlotObj(), nullptr);  // handed over once
    EXPECT_NE(loader.ObtainIslandShopIconAtlas(), nullptr);
    EXPECT_NE(loader.ObtainIslandObj(), nullptr);
    loader.Release();
    Step(0);

    // Now cached: no request, no popup, no held input.
    http->requested.clear();
    PlayerIslandLoader& again = PlayerIslandLoader::Create();
    result.reset();
    again.LoadPlayerIsland(HProfileManager::Instance().Profile().island,
                           [&result](bool ok) { result = ok; });
    // Checked before a frame has run: a cached island must not hold input even for a moment.
    EXPECT_FALSE(InputBlocked());
    Step(0.02);
    Step(0.02);
    EXPECT_EQ(result, true);
    EXPECT_TRUE(http->requested.empty());
    EXPECT_NE(again.GetIslandController(), nullptr);

    // The slot panel takes the body; setting the slot up again lets its bundle go.
    Node& panel = Node::Create("Slot");
    SlotManager& slotManager = panel.AddComponent<SlotManager>();
    slotManager.Init(3, again.ObtainSlotObj(), "isle");
    ASSERT_NE(slotManager.spinController(), nullptr);
    const std::string slotBundle = "Island/isle/isle_slot.bdl";
    // Measured rather than assumed, as other holders may add to the count; the check below asks
    // for exactly one less.
    const int held = ResManager::Instance().ReferenceCount(slotBundle);
    EXPECT_GT(held, 0);
    // Called without a slot object, Init drops the body it had and with it one bundle reference.
    slotManager.Init(3);
    EXPECT_EQ(ResManager::Instance().ReferenceCount(slotBundle), held - 1);
    Node::Destroy(panel);
    again.Release();
    Step(0);
}

TEST_F(PlayerIslandLoaderTest, AQuickDownloadShowsNoPopupAndAFailedOneStillFinishes) {
    Publish();
    PlayerIslandLoader& loader = PlayerIslandLoader::Create();
    std::optional<bool> result;
    loader.LoadPlayerIsland(HProfileManager::Instance().Profile().island,
                            [&result](bool ok) { result = ok; });
    Advance(0.5, 0.05);
    EXPECT_EQ(result, true);
    EXPECT_EQ(loader.LoadingPopup(), nullptr);
    // Nothing may stay scheduled, or the popup could appear after the load had finished.
    EXPECT_FALSE(loader.LoadingPending());
    loader.Release();
    Step(0);

    // No files are served under this name, so its downloads fail.
    HProfileManager::Instance().ForTests().profile->island = Island{4, "gone", 0, std::nullopt};
    PlayerIslandLoader& failing = PlayerIslandLoader::Create();
    result.reset();
    failing.LoadPlayerIsland(HProfileManager::Instance().Profile().island,
                             [&result](bool ok) { result = ok; });
    Advance(30, 0.25);  // the missing bundles' repairs run out
    // The callback still says true when the bundles could not be fetched: it means that the load
    // ended, so callers must check the controller for null.
    EXPECT_EQ(result, true);
    EXPECT_EQ(failing.GetIslandController(), nullptr);
    failing.Release();
    Step(0);
}

TEST_F(IslandLoaderTest, ATargetIslandShowsThePicturesOfItsBuildingsAsTheyStand) {
    Publish();
    struct Case {
        // Stored value of the house: 2 is level 2 intact, 12 is level 2 damaged, 0 is not built.
        int32_t house;
        std::vector<std::string> fetched;  // the pictures fetched besides the island bundle
        // Parts the loader considers necessary, as level and picture node names, in the expected
        // order.
        std::vector<std::string> parts;
    };
    // isle_house2_damaged.png is not published, so a damaged level-2 house asks for nothing.
    const Case cases[] = {
        {2, {"isle_house2.png"}, {"level2/normal", "level2/damaged"}},
        {12, {}, {"level2/damaged", "level1/damaged"}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.house);
        // The request log is shared by the cases, so it is emptied to show just this one's
        // downloads.
        http->requested.clear();
        TargetIslandLoader& loader = TargetIslandLoader::Create();
        bool done = false;
        loader.LoadTargetIsland(Island{3, "isle", 0, std::vector<int32_t>{c.house, 0, 0, 0, 0}},
                                false, [&done] { done = true; });
        Advance(0.5, 0.05);
        ASSERT_TRUE(done);
        IslandController* ctrl = loader.GetIslandController();
        ASSERT_NE(ctrl, nullptr);
        std::vector<std::string> parts;
        // The parent is the level node and the node itself the picture, giving for example
        // level2/normal.
        for (BuildingLevelProperty* p : loader.GetNecessaryProperties(*ctrl))
            parts.push_back(p->node().parent()->name() + "/" + p->node().name());
        EXPECT_EQ(parts, c.parts);
        std::vector<std::string> fetched;
        // Keeps the pictures and cuts their 25-character folder prefix; bundle and version
        // requests are left out.
        for (const std::string& path : http->requested)
            if (path.starts_with("Island/isle/isle_texture/"))
                fetched.push_back(path.substr(25));
        EXPECT_EQ(fetched, c.fetched);
        loader.Release();
        Step(0);
        // The next case gets a new download manager, but the cache folder on disk is not emptied
        // in between.
        DownloadManager::Release();
    }
}

TEST_F(PlayerIslandLoaderTest, AnIslandBundleDownloadedAgainIsReadAfreshOnceNoIslandShowsTheOld) {
    Publish();
    const std::string bundle = "Island/isle/isle_island.bdl";
    // Loads the player's island and returns the loader unreleased, so each caller takes what it
    // needs and then calls Release.
    auto load = [this] {
        PlayerIslandLoader& loader = PlayerIslandLoader::Create();
        std::optional<bool> result;
        loader.LoadPlayerIsland(HProfileManager::Instance().Profile().island,
                                [&result](bool ok) { result = ok; });
        Advance(0.5, 0.05);
        EXPECT_EQ(result, true);
        return &loader;
    };
    PlayerIslandLoader* first = load();
    PlayerIslandManager& manager = PlayerIslandManager::Create();
    manager.Init(*HProfileManager::Instance().Profile().island);
    // The object is obtained before the loader is released; afterwards the manager's island is the
    // one holder of the bundle, hence the count of 1.
    manager.InitIsland(first->ObtainIslandObj());
    first->Release();
    EXPECT_EQ(ResManager::Instance().ReferenceCount(bundle), 1);

    // The island shown again (a rebuilt scene) takes the new object's reference in place of
    // the old one's.
    PlayerIslandLoader* second = load();
    // A count of 2 after this would mean that the first island's reference was never given back.
    manager.InitIsland(second->ObtainIslandObj());
    second->Release();
    EXPECT_EQ(ResManager::Instance().ReferenceCount(bundle), 1);

    // A new version of the bundle reaches the cache; once the manager lets its island go, the
    // next load reads it.
    testing::WriteBundle(fs::path(ResUtil::PersistDataPath()) / bundle,
                         {{"isle_island.json", R"({"name":"isle_island","components":[
                             {"type":"IslandController"}],"children":[{"name":"Lighthouse"}]})"}});
    // Destroying the manager's node gives up the last reference; with the bundle still loaded, the
    // next load would reuse the old content in memory.
    Node::Destroy(manager.node());
    Step(0);
    EXPECT_FALSE(ResManager::Instance().IsLoaded(bundle));
    PlayerIslandLoader* third = load();
    Node* island = third->ObtainIslandObj();
    ASSERT_NE(island, nullptr);
    // Lighthouse exists only in the rewritten bundle, so finding it proves that the file was read
    // again.
    EXPECT_NE(island->Find("Lighthouse"), nullptr);
    third->Release();
    Step(0);
}

}  // namespace
}  // namespace tolvaro
