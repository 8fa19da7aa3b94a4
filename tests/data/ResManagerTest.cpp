/*
 * Loads real bundles, written to temporary folders, through ResManager and checks reference
 * counts, failures, island repair and the first-run copy. A bundle comes from the packaged folder
 * or the cache, is counted and yields a template; a load that fails gives null. In the repair
 * tests a broken cached bundle leads to a download from FakeHttp and another load. Managers,
 * services and environment variables belong to the process, so the fixtures reset them around a
 * test. Async loads call back only when Step or Advance moves the engine on.
 */
#include "data/ResManager.h"

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>

#include "core/EventManager.h"
#include "core/FirebaseManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "data/DownloadError.h"
#include "data/DownloadManager.h"
#include "data/LocalVersion.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "support/BundleWriter.h"
#include "support/EngineTest.h"
#include "support/FakeHttp.h"
#include "support/ReportedErrors.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

using testing::CorruptFile;
using testing::WriteBundle;

// Gives the whole file as bytes. A file that cannot be opened reads as an empty string, so a
// comparison with expected content fails.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh cache (data folder) and a fresh packaged folder per case.
class ResManagerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        packaged = data.Path() / "packaged";
        // The variable is in place before the settings are reloaded and before the test's first
        // load, so that load already looks in this case's folder.
        setenv("TOLVARO_PACKAGED_DIR", packaged.c_str(), 1);
        SettingsStore::ReloadInstance();
        // Handlers set by a test capture its locals by reference, so none may live on into the
        // next test.
        ResManager::services() = {};
        FirebaseManager::Release();
        WriteBundle(packaged / "UI/common.bdl", {{"PopupMask.json", R"({"name":"PopupMask"})"}});
        WriteBundle(packaged / "UI/card.bdl", {{"CardPopup.json", R"({"name":"CardPopup"})"}});
        cache = ResManager::PersistDataPath();
    }
    void TearDown() override {
        // The manager goes first, while the folders and the variable it was using are still there.
        ResManager::Release();
        ResManager::services() = {};
        FirebaseManager::Release();
        unsetenv("TOLVARO_PACKAGED_DIR");
        SettingsStore::ReloadInstance();
        EngineTest::TearDown();
    }
    // deps maps a bundle's file name to the sub-paths it needs, for example {"card.bdl":
    // ["UI/common.bdl"]}. It is packed as an entry of the bundle UI/UI.
    void WriteManifest(const std::string& deps) {
        WriteBundle(packaged / "UI/UI", {{"AssetBundleManifest.json", deps}});
    }
    // A bundle taken as a dependency is counted under its full path, while one loaded by a direct
    // call is counted under its sub-path, so the two need different keys in ReferenceCount.
    std::string Key(const std::string& sub) { return (packaged / sub).string(); }
    ResManager& rm() { return ResManager::Instance(); }

    testing::TempDataDir data;
    std::filesystem::path packaged;
    std::filesystem::path cache;
    // The errors reported, as "type|message".
    std::vector<std::string> Reported() const { return reported.TypesAndMessages("|"); }
    testing::ReportedErrors reported;
};

TEST_F(ResManagerTest, ReferenceCountsPerSubPath) {
    auto first = rm().LoadAssetsFromAB("UI/common.bdl", "common.bdl", ResManager::Deps::Skip,
                                       ResManager::Source::Packaged);
    // The name differs in case, yet the sub-path decides: the same bundle comes back and its count
    // goes from 1 to 2.
    auto second = rm().LoadAssetsFromAB("UI/common.bdl", "COMMON.bdl", ResManager::Deps::Skip,
                                        ResManager::Source::Packaged);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(rm().ReferenceCount("UI/common.bdl"), 2);

    rm().UnloadAssetBundle("UI/common.bdl", true);
    EXPECT_EQ(rm().ReferenceCount("UI/common.bdl"), 1);
    EXPECT_TRUE(first->IsLoaded());
    rm().UnloadAssetBundle("UI/common.bdl", true);
    EXPECT_FALSE(rm().IsLoaded("UI/common.bdl"));
    // The test still holds a pointer, so the object exists, but the last release has unloaded its
    // content.
    EXPECT_FALSE(first->IsLoaded());

    // Releasing what was never loaded, or a persistent bundle, changes nothing.
    rm().UnloadAssetBundle("UI/never.bdl", true);
    WriteBundle(cache / "Activity/treasure_voyage.bdl", {{"VoyageMain.json", "{}"}});
    ASSERT_NE(rm().LoadAssetsFromAB("Activity/treasure_voyage.bdl", "treasure_voyage.bdl",
                                    ResManager::Deps::Skip, ResManager::Source::Cache),
              nullptr);
    rm().UnloadAssetBundle("Activity/treasure_voyage.bdl", true);
    rm().UnloadAssetBundle("Activity/treasure_voyage.bdl", true);
    // One load and two releases would take an ordinary bundle to zero; this one keeps its count of
    // 1.
    EXPECT_EQ(rm().ReferenceCount("Activity/treasure_voyage.bdl"), 1);
}

TEST_F(ResManagerTest, ScreenLoadsTakeAndGiveBackDependencyReferences) {
    WriteManifest(R"({"card.bdl": ["UI/common.bdl"]})");
    // The folders give the bundle, with the second one in lower case, and the last part gives the
    // template: "UI/Card/CardPopup" becomes "UI/card.bdl" and "CardPopup".
    auto loader = rm().LoadUI("UI/Card/CardPopup");
    EXPECT_EQ(loader.AssetName, "UI/card.bdl");
    EXPECT_EQ(loader.PrefabName, "CardPopup");
    ASSERT_NE(loader.PrefabObj, nullptr);
    EXPECT_EQ(loader.PrefabObj->name, "CardPopup");
    // The discarded loader does not give its reference back when it is destroyed, so both counts
    // reach 2 and two calls of UnloadAssetBundle are needed below.
    rm().LoadUI("UI/Card/CardPopup");
    EXPECT_EQ(rm().ReferenceCount("UI/card.bdl"), 2);
    EXPECT_EQ(rm().ReferenceCount(Key("UI/common.bdl")), 2);

    rm().UnloadAssetBundle("UI/card.bdl", true);
    EXPECT_EQ(rm().ReferenceCount(Key("UI/common.bdl")), 1);
    rm().UnloadAssetBundle("UI/card.bdl", true);
    EXPECT_FALSE(rm().IsLoaded("UI/card.bdl"));
    EXPECT_FALSE(rm().IsLoaded(Key("UI/common.bdl")));
}

TEST_F(ResManagerTest, FailedDependencyRollsBackTheReferencesItTook) {
    WriteManifest(
        R"({"card.bdl": ["UI/common.bdl", "UI/gone.bdl"], "other.bdl": ["UI/common.bdl"]})");
    WriteBundle(packaged / "UI/other.bdl", {{"Other.json", "{}"}});
    // Another screen's bundle holds the shared one: count 1 before the failed load.
    rm().LoadAssetsFromAB("UI/other.bdl", "other.bdl", ResManager::Deps::Take,
                          ResManager::Source::Packaged);
    ASSERT_EQ(rm().ReferenceCount(Key("UI/common.bdl")), 1);

    // card.bdl needs common.bdl, whose count is already 1, and gone.bdl, which has no file and
    // makes the load fail.
    auto loader = rm().LoadUI("UI/Card/CardPopup");
    EXPECT_EQ(loader.PrefabObj, nullptr);
    // The count must be exactly 1: with 2 the failed load would have leaked a reference, with 0 it
    // would have taken the bundle away from the other screen.
    EXPECT_EQ(rm().ReferenceCount(Key("UI/common.bdl")), 1);
    EXPECT_FALSE(rm().IsLoaded("UI/card.bdl"));
    EXPECT_FALSE(rm().IsLoaded(Key("UI/gone.bdl")));

    // The same holds when the bundle itself is what fails, loaded now or on a later frame.
    WriteManifest(R"({"absent.bdl": ["UI/common.bdl"]})");
    // A new manager starts without counts and without the dependency list read earlier, so the
    // rewritten manifest takes effect.
    ResManager::Release();
    EXPECT_EQ(rm().LoadAssetsFromAB("UI/absent.bdl", "absent.bdl", ResManager::Deps::Take,
                                    ResManager::Source::Packaged),
              nullptr);
    int calls = 0;
    rm().LoadABAsync("UI/absent.bdl", "absent.bdl", ResManager::Deps::Take,
                     ResManager::Source::Packaged, [&](auto) { ++calls; });
    Step(0.016);
    EXPECT_EQ(calls, 1);
    // Neither the direct nor the async attempt may leave the shared bundle loaded.
    EXPECT_FALSE(rm().IsLoaded(Key("UI/common.bdl")));
}

TEST_F(ResManagerTest, MissingTemplateOrBundleYieldsNullLoader) {
    struct Case {
        const char* path;
        const char* assetName;
        bool loaded;
    } cases[] = {
        {"UI/Card/NoSuchPopup", "UI/card.bdl", true},  // bundle stays counted, as loaded
        {"UI/Nowhere/Popup", "UI/nowhere.bdl", false},
        {"Activity/Rush/RushPopup", "Activity/rush.bdl", false},
    };
    // The first path finds its bundle but not the template, the second has no packaged bundle, and
    // the third has none in the cache.
    for (const auto& c : cases) {
        auto loader = rm().LoadUI(c.path);
        EXPECT_EQ(loader.AssetName, c.assetName) << c.path;
        EXPECT_EQ(loader.PrefabObj, nullptr) << c.path;
        EXPECT_EQ(rm().IsLoaded(c.assetName), c.loaded) << c.path;
    }
}

TEST_F(ResManagerTest, ActivityScreensComeFromTheCache) {
    // Written to the cache only. The packaged folder has no such bundle, so getting a template
    // proves where it was read.
    WriteBundle(cache / "Activity/islandrush.bdl", {{"RushPopup.json", "{}"}});
    auto loader = rm().LoadUI("Activity/IslandRush/RushPopup");
    EXPECT_EQ(loader.AssetName, "Activity/islandrush.bdl");
    EXPECT_NE(loader.PrefabObj, nullptr);
}

TEST_F(ResManagerTest, FailedAsyncLoadsCallBackWithNullAndAreReported) {
    WriteBundle(packaged / "UI/bad.bdl", {{"A.json", std::string(40000, 'a')}});
    CorruptFile(packaged / "UI/bad.bdl");
    struct Case {
        const char* subPath;
        ResManager::Source source;
        const char* errorType;
    } cases[] = {
        {"UI/missing.bdl", ResManager::Source::Packaged, "PackageAB_Missing"},
        {"UI/bad.bdl", ResManager::Source::Packaged, "PackageAB_Broken"},
        {"Activity/missing.bdl", ResManager::Source::Cache, "DownloadAB_Missing"},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so the single error expected below belongs to this case.
        reported.Clear();
        int calls = 0;
        rm().LoadABAsync(c.subPath, "x.bdl", ResManager::Deps::Skip, c.source,
                         [&](ResManager::BundlePtr b) {
                             ++calls;
                             EXPECT_EQ(b, nullptr);
                         });
        EXPECT_EQ(calls, 0) << "never inside the call";
        Step(0.016);
        EXPECT_EQ(calls, 1) << c.subPath;
        ASSERT_EQ(Reported().size(), 1u) << c.subPath;
        // Entries read "type|message", so the part before the bar is the type. Its first half
        // follows the source, and its second half tells an absent file from an unreadable one.
        EXPECT_EQ(Reported()[0].substr(0, Reported()[0].find('|')), c.errorType);
    }
}

TEST_F(ResManagerTest, AsyncTemplateMissingFromItsBundleIsReportedAndCalledBackWithNull) {
    int calls = 0;
    rm().LoadPrefabAsync("card.bdl", "UI/card.bdl", "Nope", ResManager::Deps::Take,
                         ResManager::Source::Packaged, [&](TemplatePtr t) {
                             ++calls;
                             EXPECT_EQ(t, nullptr);
                         });
    Step(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Reported(),
              std::vector<std::string>{
                  "LoadABError|LoadPrefabAsync : [ResManager]Failed to load asset:Nope:card.bdl"});
    TemplatePtr found;
    rm().LoadPrefabAsync("card.bdl", "UI/card.bdl", "CardPopup", ResManager::Deps::Take,
                         ResManager::Source::Packaged, [&](TemplatePtr t) { found = t; });
    Step(0.016);
    ASSERT_NE(found, nullptr);
    // One reference comes from the load that found no template and one from the load that did: an
    // unknown template name still leaves its bundle counted.
    EXPECT_EQ(rm().ReferenceCount("UI/card.bdl"), 2);
}

// Island bundles in the cache are repaired by the download manager; the content server here
// publishes either a good copy of the bundle or another broken one.
class IslandRepairTest : public ResManagerTest {
  protected:
    void SetUp() override {
        // The base comes first, since it clears the services and sets the cache path used below.
        ResManagerTest::SetUp();
        http = testing::FakeHttp::Install();
        HProfile p;
        p.island = Island{7, "7", 0, std::nullopt};
        HProfileManager::Instance().SetProfile(p, 0);
        bundle = cache / "Island/7/7_slot.bdl";
        WriteBundle(bundle, {{"7_slot.json", std::string(40000, 's')}});
        // The damaged file makes a load of this island's slot fail, which is what starts a repair.
        CorruptFile(bundle);
        ResManager::services().showNetWaiting = [this](bool show) { waiting.push_back(show); };
        // Needs http to be installed. A good copy is on offer unless a test publishes something
        // else.
        Publish(R"({"name":"7_slot"})", false);
    }
    void TearDown() override {
        // The managers go before the transport is swapped for the offline one. The base TearDown
        // then clears the handler that holds this fixture's pointer, while the fixture still
        // exists.
        DownloadManager::Release();
        HProfileManager::Release();
        LoginManager::Release();
        NetManager::DestroySelf();
        testing::FakeHttp::InstallOffline();
        ResManagerTest::TearDown();
    }
    // Serves the manifest, the island's version file and the bundle (broken when `broken`).
    void Publish(const std::string& slotJson, bool broken) {
        const auto scratch = data.Path() / "published.bdl";
        WriteBundle(scratch, {{"7_slot.json", slotJson}});
        // The damage is done before the digest is taken, so a broken copy still matches its
        // published digest and the fault shows when the bundle is loaded.
        if (broken)
            CorruptFile(scratch);
        // The lists are built from the inside out, as each holds the digest of the file below it:
        // 7.version that of the bundle, project.version that of 7.version.
        const std::string bytes = Read(scratch);
        const std::string version = R"({"Island/7/7_slot.bdl":")" + Util::getMd5(bytes) + "\"}";
        http->Serve("Island/7/7_slot.bdl", bytes);
        http->Serve("Island/7/7.version", version);
        http->Serve("Version/project.version",
                    R"({"md5":"m","fileList":{"Island":{"Island/7/7.version":")" +
                        Util::getMd5(version) + "\"}}}");
    }
    // Looks at the bundle alone; requests for the manifest and the version file do not count.
    size_t downloads() const { return http->CountOf("Island/7/7_slot.bdl"); }

    std::shared_ptr<testing::FakeHttp> http;
    std::filesystem::path bundle;
    std::vector<bool> waiting;
};

TEST_F(IslandRepairTest, BrokenCachedIslandBundleIsRepairedOnceAndLoaded) {
    TemplatePtr got;
    int calls = 0;
    rm().LoadIslandPrefab("7", true, [&](TemplatePtr t) {
        ++calls;
        got = t;
    });
    // The failed load, the fetch of manifest, version file and bundle, and the second load fit
    // into this one Advance.
    Advance(0.2);
    EXPECT_EQ(downloads(), 1u);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "7_slot");
    // The broken file was marked before the download fetched it again.
    EXPECT_TRUE(LocalVersion::readFromLocal()->isSameMd5(
        "Island", "Island/7/7.version", Util::getMd5(http->files["Island/7/7.version"].body)));
    // Shown once and hidden once, so the indicator is not left on after the repair.
    EXPECT_EQ(waiting, (std::vector<bool>{true, false}));
    // The first, failed load left no reference behind; the one counted here belongs to the load
    // after the repair.
    EXPECT_EQ(rm().ReferenceCount("Island/7/7_slot.bdl"), 1);
    // A successful repair is reported under FixABError too, so the type alone does not mean
    // failure; the message tells the two apart.
    EXPECT_EQ(Reported(),
              (std::vector<std::string>{
                  "DownloadAB_Broken|[ResManager] Failed to load AssetBundle Island/7/7_slot.bdl",
                  "FixABError|[ResManager] Fix Success Island/7/7_slot.bdl"}));
}

TEST_F(IslandRepairTest, RepairsAreBoundedThenTheLoadFailsAndIsReported) {
    // Each download brings another unreadable copy, so without a limit the repair would go round
    // for ever.
    Publish(R"({"name":"7_slot"})", true);
    int calls = 0;
    rm().LoadIslandPrefab("7", true, [&](TemplatePtr t) {
        ++calls;
        EXPECT_EQ(t, nullptr);
    });
    Advance(1);
    EXPECT_EQ(downloads(), static_cast<size_t>(ResManager::kMaxRepairs));
    EXPECT_EQ(calls, 1);
    // False once the attempts are used up: the repair state does not outlast the load it served.
    EXPECT_FALSE(rm().HandleLoadABErrorDownloading());
    ASSERT_FALSE(Reported().empty());
    EXPECT_EQ(Reported().back().substr(0, 10), "FixABError");
    EXPECT_NE(Reported().back().find("Fix Failed"), std::string::npos);
}

TEST_F(IslandRepairTest, ABrokenBundleOfTheOwnIslandIsFetchedInTheSameSession) {
    // The player stands on island 7; its island bundle is in the cache but broken.
    const auto own = cache / "Island/7/7_island.bdl";
    WriteBundle(own, {{"7_island.json", std::string(40000, 'i')}});
    CorruptFile(own);
    const auto scratch = data.Path() / "published_island.bdl";
    WriteBundle(scratch, {{"7_island.json", R"({"name":"7_island"})"}});
    const std::string bytes = Read(scratch);
    // Publish serves the slot bundle, so the chain of digests is built by hand for the island
    // bundle. Both lists are served again, because a new 7.version changes the digest that
    // project.version holds.
    const std::string version = R"({"Island/7/7_island.bdl":")" + Util::getMd5(bytes) + "\"}";
    http->Serve("Island/7/7_island.bdl", bytes);
    http->Serve("Island/7/7.version", version);
    http->Serve("Version/project.version",
                R"({"md5":"m","fileList":{"Island":{"Island/7/7.version":")" +
                    Util::getMd5(version) + "\"}}}");
    TemplatePtr got;
    int calls = 0;
    // The false argument selects 7_island.bdl, where true selects 7_slot.bdl.
    rm().LoadIslandPrefab("7", false, [&](TemplatePtr t) {
        ++calls;
        got = t;
    });
    Advance(0.2);
    EXPECT_EQ(http->CountOf("Island/7/7_island.bdl"), 1u);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, "7_island");
}

TEST_F(IslandRepairTest, FailedRepairDownloadWaitsForTheNoticeThenTriesAgain) {
    http->files.erase("Version/project.version");  // no manifest: the repair cannot start
    std::vector<std::function<void()>> confirms;
    // The notice hands over a function to run on confirmation. The test keeps it, and so decides
    // when the player answers.
    ResManager::services().notice = [&](const std::string& text, std::function<void()> ok) {
        EXPECT_NE(text.find("Version/project.version"), std::string::npos) << text;
        confirms.push_back(ok);
    };
    TemplatePtr got;
    rm().LoadIslandPrefab("7", true, [&](TemplatePtr t) { got = t; });
    Advance(0.2);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(got, nullptr);
    // Brings the manifest back before the answer, so the attempt that confirms[0] starts can
    // succeed.
    Publish("{}", false);
    confirms[0]();
    Advance(0.2);
    // The first attempt stopped at the manifest, so the bundle is asked for just once.
    EXPECT_EQ(downloads(), 1u);
    EXPECT_NE(got, nullptr);
}

TEST_F(IslandRepairTest, AManagerReleasedDuringARepairIsNotCalledByItsDownloadOrNotice) {
    for (bool notice : {true, false}) {
        SCOPED_TRACE(notice ? "the notice answers late" : "the download answers late");
        std::vector<std::function<void()>> confirms;
        ResManager::services().notice = [&](const std::string&, std::function<void()> ok) {
            confirms.push_back(ok);
        };
        // One round stops at the notice. The other holds back the bundle's answer, so the release
        // falls in the middle of the download.
        if (notice)
            http->files.erase("Version/project.version");
        else
            http->files["Island/7/7_slot.bdl"].hold = true;
        int calls = 0;
        rm().LoadIslandPrefab("7", true, [&](TemplatePtr) { ++calls; });
        Advance(0.2);
        ResManager::Release();
        // Working files are served again, so a repair that went on after the release would find
        // something to fetch and raise the count.
        Publish(R"({"name":"7_slot"})", false);
        const size_t before = downloads();
        if (notice) {
            ASSERT_EQ(confirms.size(), 1u);
            confirms[0]();
        } else {
            http->AnswerHeld();
        }
        Advance(1);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(downloads(), before);
        // A late answer that reached for ResManager::Instance() would create a new manager; this
        // shows that none did.
        EXPECT_FALSE(ResManager::HasInstance());
        // The next round starts with a new DownloadManager. The cached bundle is still broken
        // then, because the notice round downloads nothing.
        DownloadManager::Release();
    }
}

TEST_F(IslandRepairTest, DownloadErrorsMoveTheWaitingIndicatorOnlyDuringARepair) {
    http->files["Island/7/7_slot.bdl"].hold = true;
    // The event carries the address of a local, so listeners have to finish with it inside
    // TriggerEvent.
    auto raise = [](bool abort, bool resume) {
        downloadError e;
        e.abort = abort;
        e.resume = resume;
        EventManager::Instance().TriggerEvent(EventManager::Keys::DownloadingError, &e);
    };
    raise(true, false);  // no repair yet: ignored
    rm().LoadIslandPrefab("7", true, [](TemplatePtr) {});
    Advance(0.1);
    // The download is in flight and unanswered, so the next two events fall inside the repair.
    ASSERT_EQ(http->held.size(), 1u);
    raise(true, false);
    raise(false, true);
    http->AnswerHeld();
    Advance(0.1);
    raise(true, false);  // over: ignored
    // In order: the repair starts, the abort hides the indicator, the resume shows it again and
    // the end hides it. The two events outside the repair add no entry.
    EXPECT_EQ(waiting, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ResManagerTest, ConfigBundleIsLoadedOnceAndTheCacheCopyWins) {
    WriteBundle(packaged / "Config/configs.bdl",
                {{"game_config.json", R"({"from":"package"})"}, {"locale_en.json", "[]"}});
    // Ten reads of two documents take a single reference on the bundle.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rm().LoadJsonConfigText("game_config"), R"({"from":"package"})");
        EXPECT_EQ(rm().LoadJsonConfigText("locale_en"), "[]");
    }
    EXPECT_EQ(rm().ReferenceCount("Config/configs.bdl"), 1);
    EXPECT_FALSE(rm().LoadJsonConfig("absent").has_value());

    std::filesystem::create_directories(cache / "Config");
    // A plain file, not a bundle entry. The same manager, which has already served the packaged
    // copy, must prefer it at the next read.
    std::ofstream(cache / "Config/game_config.json") << R"({"from":"cache"})";
    auto doc = rm().LoadJsonConfig("game_config");
    ASSERT_TRUE(doc && doc->is_object());
    EXPECT_EQ(doc->at("from").as_string(), "cache");
}

TEST_F(ResManagerTest, FirstRunCopiesTheListedFilesAndMergesTheVersionList) {
    std::filesystem::create_directories(packaged / "Version");
    std::filesystem::create_directories(packaged / "Island/1");
    // The list mixes the forms the reader has to accept: a path followed by a bar and another
    // field, CRLF and LF endings, an empty line and one of spaces.
    std::ofstream(packaged / "CopyingFileList")
        << "Island/1/1_slot.bdl|abc\r\n\r\n  \nVersion/inapp_local.version\n";
    std::ofstream(packaged / "Island/1/1_slot.bdl") << "slot";
    std::ofstream(packaged / "Version/inapp_local.version")
        << R"({"Island":{"Island/1/1.version":"d1"},"Card":{"Card/a.version":"d2"}})";
    std::filesystem::create_directories(cache / "Version");
    // The cache already has a version list. In the merge island 1 changes from "old" to d1, island
    // 2 keeps d3 and the Card group is added. The comparison below is on exact text, so key order
    // counts as well.
    std::ofstream(cache / "Version/local.version")
        << R"({"Island":{"Island/1/1.version":"old","Island/2/2.version":"d3"}})";

    int calls = 0;
    rm().Init([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Read(cache / "Island/1/1_slot.bdl"), "slot");
    EXPECT_EQ(Read(cache / "Version/local.version"),
              R"({"Island":{"Island/1/1.version":"d1","Island/2/2.version":"d3"},)"
              R"("Card":{"Card/a.version":"d2"}})");
    EXPECT_EQ(SettingsStore::Instance().GetInt("CopiedResVersion", -1), 50);
    EXPECT_EQ(SettingsStore::Instance().GetInt("ClearOldRes", -1), 50);

    // Second start: nothing is copied again.
    std::filesystem::remove(cache / "Island/1/1_slot.bdl");
    // The copied file is gone at this point, so a second copy would bring it back; the version
    // stored in the settings prevents that even for a new manager.
    ResManager::Release();
    rm().Init([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(std::filesystem::exists(cache / "Island/1/1_slot.bdl"));
}

TEST_F(ResManagerTest, ADevelopmentPackageIsReadWhereItLiesAndSimulatingCopiesAsADevice) {
    const std::filesystem::path project = data.Path() / "project";
    const std::filesystem::path package = project / "AssetsPackage/Android/v50";
    // The template is named DevMask here and PopupMask in the fixture's packaged folder, so the
    // name tells which package was read.
    WriteBundle(package / "UI/common.bdl", {{"PopupMask.json", R"({"name":"DevMask"})"}});
    std::filesystem::create_directories(package / "Island/1");
    std::ofstream(package / "CopyingFileList") << "Island/1/1_slot.bdl\n";
    std::ofstream(package / "Island/1/1_slot.bdl") << "slot";
    setenv("TOLVARO_PACKAGE_PATH", project.c_str(), 1);

    int calls = 0;
    rm().Init([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ResManager::PersistDataPath(), project / "Assets" / "Res");
    EXPECT_FALSE(std::filesystem::exists(project / "Assets/Res/Island/1/1_slot.bdl"))
        << "nothing is copied into the project";
    // No copy is recorded either: -1 is the default passed in, returned because nothing was
    // stored.
    EXPECT_EQ(SettingsStore::Instance().GetInt("CopiedResVersion", -1), -1);
    TemplatePtr mask = rm().LoadScenePrefab("Common", "PopupMask");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->root.at("name").as_string(), "DevMask");

    // With this variable set, the same package is treated as on a device, and its listed files are
    // copied to the usual cache.
    setenv("TOLVARO_SIMULATE_MODE", "1", 1);
    ResManager::Release();
    rm().Init([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Read(cache / "Island/1/1_slot.bdl"), "slot") << "copied into the device's cache";
    // The fixture's TearDown unsets only TOLVARO_PACKAGED_DIR, so these two are removed here.
    unsetenv("TOLVARO_SIMULATE_MODE");
    unsetenv("TOLVARO_PACKAGE_PATH");
}

TEST_F(ResManagerTest, FailedCopyBlocksUntilTheRetrySucceeds) {
    // The list names a file that the package does not hold yet, which makes the copy fail.
    std::ofstream(packaged / "CopyingFileList") << "late.txt\n";
    std::function<void()> confirm;
    ResManager::services().notice = [&](const std::string&, std::function<void()> ok) {
        confirm = ok;
    };
    int calls = 0;
    rm().Init([&] { ++calls; });
    ASSERT_TRUE(confirm);
    // The start-up callback is held back while the notice waits. Confirming repeats the copy and
    // then calls it.
    EXPECT_EQ(calls, 0);
    std::ofstream(packaged / "late.txt") << "x";
    confirm();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Read(cache / "late.txt"), "x");
}

TEST_F(ResManagerTest, OldLayoutIsRemovedOnce) {
    // Marks the copy as done, which leaves the removal of old folders, whose own ClearOldRes mark
    // is not set.
    SettingsStore::Instance().SetInt("CopiedResVersion", 50);
    auto base = data.Path();
    for (const char* d : {"Island/3", "Config", "Card", "Keep"})
        std::filesystem::create_directories(base / d);
    rm().Init({});
    EXPECT_FALSE(std::filesystem::exists(base / "Island"));
    EXPECT_FALSE(std::filesystem::exists(base / "Config"));
    EXPECT_FALSE(std::filesystem::exists(base / "Card"));
    EXPECT_TRUE(std::filesystem::exists(base / "Keep"));
    EXPECT_TRUE(std::filesystem::exists(cache));
}

TEST_F(ResManagerTest, PathsFromOutsideStayBelowTheRoots) {
    WriteBundle(data.Path() / "outside.bdl", {{"Secret.json", "{}"}});
    std::ofstream(data.Path() / "Config/secret.json") << "{}";
    // One step up, an absolute path, a climb behind an ordinary folder name and an empty path. The
    // direct load, the existence check and the async load must each refuse them.
    for (const char* sub : {"../outside.bdl", "/etc/passwd", "UI/../../outside.bdl", ""}) {
        EXPECT_EQ(rm().LoadAssetsFromAB(sub, "outside.bdl", ResManager::Deps::Skip,
                                        ResManager::Source::Cache),
                  nullptr)
            << sub;
        EXPECT_FALSE(rm().IsDownloadResExist(sub)) << sub;
        bool called = false;
        rm().LoadABAsync(sub, "x", ResManager::Deps::Skip, ResManager::Source::Cache,
                         [&](ResManager::BundlePtr b) {
                             called = true;
                             EXPECT_EQ(b, nullptr);
                         });
        // A refused path still gets its callback, so a caller waiting for it is not left hanging.
        Step(0.016);
        EXPECT_TRUE(called) << sub;
    }
    EXPECT_EQ(rm().LoadUI("UI/../../Popup").PrefabObj, nullptr);
    EXPECT_FALSE(rm().LoadJsonConfigText("../../Config/secret").has_value());
    // The island name becomes part of a path, so it is held to the same rule.
    EXPECT_FALSE(rm().IsIslandPrefabExists("../..", true));
}

TEST_F(ResManagerTest, ReleaseUnloadsEverything) {
    auto b = rm().LoadAssetsFromAB("UI/common.bdl", "common.bdl", ResManager::Deps::Skip,
                                   ResManager::Source::Packaged);
    ResManager::Release();
    // Release unloads the bundle although its count is 1 and the test still holds a pointer to it.
    EXPECT_FALSE(b->IsLoaded());
    // Has to come before the next check, where rm() creates a new manager.
    EXPECT_FALSE(ResManager::HasInstance());
    EXPECT_FALSE(rm().IsLoaded("UI/common.bdl"));
}

}  // namespace
}  // namespace tolvaro
