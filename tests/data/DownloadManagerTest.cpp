/*
 * Drives the download manager through whole tasks against a fake content server: planning from a
 * manifest, fetching, retrying, joining callers, and pre-loading the next island. A test changes
 * the tables of files and islands, publishes them, starts a download and steps simulated time
 * until the end callback runs. Island files are reached in two stages, since the manifest lists
 * only an island's version file, which in turn lists the files with their digests. What a test
 * expects is read from the cache folder and from the server's log of requests. Changes to the
 * server made after publishing leave the manifest as it was, which is how wrong and failing
 * answers are staged.
 */
#include "data/DownloadManager.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/EventManager.h"
#include "core/HttpConstants.h"
#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/DownloadHelper.h"
#include "data/DownloadLimits.h"
#include "data/DownloadServices.h"
#include "data/DownloaderTask.h"
#include "data/IslandDownloader.h"
#include "data/IslandPreDownloadManager.h"
#include "data/LocalVersion.h"
#include "data/ResUtil.h"
#include "data/SingleDownloader.h"
#include "events/ActivityManager.h"
#include "events/EventTestSupport.h"
#include "island/IslandBundleFiles.h"
#include "model/IslandData.h"
#include "model/Item.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "support/ConfigFixture.h"
#include "support/FakeHttp.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

// The download manager against a fake content server: a manifest of a few files, the player
// on island 5 with the tutorial over.
class DownloadManagerTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        http = testing::FakeHttp::Install();
        // The card-chest table names the box bundle the common downloader fetches.
        WritePackaged({{"game_config", "{}"},
                       {"cards_for_chests", R"({"chests":[{"boxId":1,"islandRange":[1,-1]}]})"},
                       {"island_extra_en", R"([{"id":6,"name":"isle_6"}])"}});
        // The short policy lets failing downloads end within a test. It is shared by the managers
        // created later, so TearDown restores the default.
        DownloadManager::retryPolicy() = {2, 1.0, 5.0, 2, 30.0};
        HProfile p;
        p.spinCount = 30;
        p.island = Island{5, "isle_5", 0, std::nullopt};
        HProfileManager::Instance().SetProfile(p, 0);
        // Only fills the table; nothing is served until a test calls Publish, so tests can still
        // add or change files.
        files = {{"Config/game_config.json", "{}"},
                 {"Config/island_extra_en.json", "[]"},
                 {"Box/box_1.bdl", "box one"}};
    }
    void TearDown() override {
        // The manager's tasks use the profile, the events and the fake server, so it is released
        // before them.
        DownloadManager::Release();
        ActivityManager::Release();
        IslandPreDownloadManager::Release();
        HProfileManager::Release();
        LoginManager::Release();
        NetManager::DestroySelf();
        EventManager::Release();
        testing::FakeHttp::InstallOffline();
        http.reset();
        DownloadManager::retryPolicy() = {};
        ConfigFixture::TearDown();
    }

    // Publishes `files` (group = first folder) and the island isle_5, plus `extra` raw entries.
    void Publish(const std::string& extraEntries = "") {
        // Serves the bodies and builds the JSON of the manifest by hand, with the digests of the
        // bodies as they are at this moment. Calling it again publishes a new revision with
        // whatever the tables hold by then.
        std::map<std::string, std::string> groups;
        for (const auto& [path, body] : files) {
            http->Serve(path, body);
            const std::string group = path.substr(0, path.find('/'));
            groups[group] += (groups[group].empty() ? "" : ",") +
                             ("\"" + path + "\":\"" + Util::getMd5(body) + "\"");
        }
        for (const auto& [island, islandFiles] : islands) {
            std::string version;
            for (const auto& [path, body] : islandFiles) {
                http->Serve(path, body);
                version += (version.empty() ? "" : ",") +
                           ("\"" + path + "\":\"" + Util::getMd5(body) + "\"");
            }
            version = "{" + version + "}";
            // An island's files go into its own version file, and the manifest gets the digest of
            // that file alone. A changed picture thus changes the version file, and through it the
            // manifest.
            const std::string versionPath = "Island/" + island + "/" + island + ".version";
            http->Serve(versionPath, version);
            groups["Island"] += (groups["Island"].empty() ? "" : ",") +
                                ("\"" + versionPath + "\":\"" + Util::getMd5(version) + "\"");
        }
        // The leading comma relies on the Config group having entries already, which SetUp's two
        // configuration files provide.
        if (!extraEntries.empty())
            groups["Config"] += "," + extraEntries;
        std::string list;
        for (const auto& [group, entries] : groups)
            list += (list.empty() ? "" : ",") + ("\"" + group + "\":{" + entries + "}");
        // The growing revision gives each manifest its own digest, m1, m2 and so on, which tests
        // hand to setLatestMd5 to tell the client what is current.
        manifest = "{\"app_version\":50,\"md5\":\"m" + std::to_string(++revision) +
                   "\",\"fileList\":{" + list + "}}";
        http->Serve("Version/project.version", manifest);
    }

    // Keeps the ends and the progress reported to one caller. The callbacks refer to it, so it has
    // to live as long as the download does.
    struct Ends {
        std::vector<std::pair<DownloadResult, std::string>> ends;
        std::vector<float> progress;
    };
    void DownloadAll(Ends& out, bool fromLogin = true) {
        DownloadManager::Instance().downloadAll(
            [&out](DownloadResult r, const std::string& e) { out.ends.emplace_back(r, e); },
            [&out](float p) { out.progress.push_back(p); }, fromLogin);
    }
    // Compares with a small tolerance, since the steps are float sums. With five files, progress
    // starts at 0.1 and each file adds 0.9 / 5 = 0.18: 0.28, 0.46, 0.64, 0.82. The fifth would
    // reach 1.0 but is held at 0.99, and 1.0 is kept for the end of the task.
    static void ExpectSteps(const std::vector<float>& got, const std::vector<float>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5) << "step " << i;
    }
    static void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.25)
            Step(0.25);
    }
    static fs::path Cache(const std::string& relative) {
        return fs::path(ResUtil::PersistDataPath()) / relative;
    }
    // An absent file reads as "<missing>", which differs from the bodies served here, so a
    // comparison fails with a readable text.
    static std::string Read(const std::string& relative) {
        return ResUtil::ReadFile(Cache(relative)).value_or("<missing>");
    }

    std::shared_ptr<testing::FakeHttp> http;
    std::map<std::string, std::string> files;
    std::map<std::string, std::map<std::string, std::string>> islands{
        {"isle_5", {{"Island/isle_5/isle_5_island.bdl", "island"}}}};
    std::string manifest;
    int revision = 0;
};

TEST_F(DownloadManagerTest, FirstLoginFillsTheCacheWithProgressStepsAndASecondDownloadsNothing) {
    Publish();
    Ends first;
    DownloadAll(first);
    Run(2);
    ASSERT_EQ(first.ends.size(), 1u);
    EXPECT_EQ(first.ends[0].first, DownloadResult::Succeed);
    // Three configuration and box files, the island's version file and its bundle.
    ExpectSteps(first.progress, {0.1f, 0.28f, 0.46f, 0.64f, 0.82f, 0.99f, 1.0f});
    EXPECT_EQ(Read("Box/box_1.bdl"), "box one");
    EXPECT_EQ(Read("Island/isle_5/isle_5_island.bdl"), "island");
    auto local = LocalVersion::readFromLocal();
    EXPECT_TRUE(local->isSameMd5("Box", "Box/box_1.bdl", Util::getMd5("box one")));
    EXPECT_EQ(Read("Island/isle_5/isle_5_local.version"),
              "{\"Island/isle_5/isle_5_island.bdl\":\"" + Util::getMd5("island") + "\"}");
    EXPECT_FALSE(fs::exists(Cache("login_temp")));
    // The island's version file was fetched once, into memory, and not again as a file.
    EXPECT_EQ(http->CountOf("Island/isle_5/isle_5.version"), 1u);

    http->requested.clear();
    // Tells the client that the manifest it has in its cache is the current one, so not even the
    // manifest is asked for again.
    ProjectVersion::setLatestMd5("m" + std::to_string(revision));
    // A new manager has to rely on what the first run left on disk, as after a restart of the
    // client.
    DownloadManager::Release();
    Ends second;
    DownloadAll(second);
    Run(1);
    ASSERT_EQ(second.ends.size(), 1u);
    EXPECT_EQ(second.ends[0].first, DownloadResult::Succeed);
    EXPECT_TRUE(http->requested.empty()) << http->requested.front();
    // With nothing to fetch, progress goes from its starting step straight to the end.
    ExpectSteps(second.progress, {0.1f, 1.0f});

    // One changed file is fetched alone.
    files["Box/box_1.bdl"] = "box two";
    Publish();
    // The cached manifest is now out of date, so it is fetched, and comparing it with the records
    // leaves the box bundle as the only difference.
    ProjectVersion::setLatestMd5("m" + std::to_string(revision));
    Ends third;
    DownloadAll(third);
    Run(1);
    ASSERT_EQ(third.ends.size(), 1u);
    EXPECT_EQ(http->requested,
              (std::vector<std::string>{"Version/project.version", "Box/box_1.bdl"}));
    EXPECT_EQ(Read("Box/box_1.bdl"), "box two");
}

TEST_F(DownloadManagerTest, AWrongFileIsFetchedAgainThenTheTaskEndsWithTheError) {
    Publish();
    // Set after Publish on purpose: publishing again would put the digest of the wrong body into
    // the manifest.
    http->files["Box/box_1.bdl"].body = "tampered";  // differs from the manifest's digest
    Ends out;
    DownloadAll(out);
    Run(30);
    ASSERT_EQ(out.ends.size(), 1u);
    EXPECT_EQ(out.ends[0].first, DownloadResult::Error);
    EXPECT_NE(out.ends[0].second.find("Box/box_1.bdl"), std::string::npos);
    // Two quick tries per round, a first round and two more: six requests, then it stops.
    EXPECT_EQ(http->CountOf("Box/box_1.bdl"), 6u);
    // The wrong bytes must be neither installed nor left in the temporary folder, where the next
    // run would look for finished files.
    EXPECT_FALSE(fs::exists(Cache("Box/box_1.bdl")));
    EXPECT_FALSE(fs::exists(Cache("login_temp/Box/box_1.bdl")));
    EXPECT_EQ(DownloadManager::Instance().FindTask("login"), nullptr);
    // The task has gone, so another thirty seconds must not bring a single request.
    const size_t asked = http->requested.size();
    Run(30);
    EXPECT_EQ(http->requested.size(), asked);
}

TEST_F(DownloadManagerTest, AFileThatArrivesRightOnTheSecondTryIsKept) {
    Publish();
    // The first try gets an error status with an empty body.
    http->files["Box/box_1.bdl"] = {404, ""};
    Ends out;
    DownloadAll(out);
    // Half a second covers the first try but not the whole pause before the second, so the state
    // between them can be checked.
    Run(0.5);
    EXPECT_FALSE(fs::exists(Cache("login_temp/Box/box_1.bdl")));  // no error page as the file
    EXPECT_FALSE(fs::exists(Cache("login_temp/Box/box_1.bdl.part")));
    http->Serve("Box/box_1.bdl", "box one");
    Run(3);
    ASSERT_EQ(out.ends.size(), 1u);
    EXPECT_EQ(out.ends[0].first, DownloadResult::Succeed);
    EXPECT_EQ(Read("Box/box_1.bdl"), "box one");
}

TEST_F(DownloadManagerTest, UnsafeManifestPathsAreRefusedAndNeverFetched) {
    // The bad paths are put into the island's version file, so the check has to hold for that
    // second list as well as for the manifest.
    islands["isle_5"] = {{"Island/isle_5/isle_5_island.bdl", "island"},
                         {"../escape.bdl", "bad"},
                         {"Island/isle_5/../../x", "bad"}};
    Publish();
    Ends out;
    DownloadAll(out);
    Run(2);
    ASSERT_EQ(out.ends.size(), 1u);
    // Refused entries are left out of the plan and do not fail it: the good island file is still
    // installed.
    EXPECT_EQ(out.ends[0].first, DownloadResult::Succeed);
    for (const std::string& path : http->requested)
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
    // This is where "../escape.bdl" would end up, one level above the cache folder.
    EXPECT_FALSE(fs::exists(fs::path(ResUtil::PersistDataPath()).parent_path() / "escape.bdl"));
    EXPECT_EQ(Read("Island/isle_5/isle_5_island.bdl"), "island");
}

TEST_F(DownloadManagerTest, AnUnreadableManifestEndsWithAText) {
    // The page is served like any other file, so it is only the parsing that can tell it is no
    // manifest.
    http->Serve("Version/project.version", "<html>gateway</html>");
    Ends out;
    DownloadAll(out);
    Run(1);
    ASSERT_EQ(out.ends.size(), 1u);
    EXPECT_EQ(out.ends[0].first, DownloadResult::Error);
    EXPECT_FALSE(out.ends[0].second.empty());
    EXPECT_FALSE(fs::exists(Cache(ProjectVersion::kPath)));
}

// Two callers of the same download share one task: one request per file, yet an end for each of
// them. The second half starts two different tasks and releases the manager while both are
// unfinished.
TEST_F(DownloadManagerTest, CallersJoinOneTaskAndEachGetsOneEndAlsoWhenReleased) {
    Publish();
    Ends a, b;
    DownloadAll(a);
    DownloadAll(b);
    Run(2);
    ASSERT_EQ(a.ends.size(), 1u);
    ASSERT_EQ(b.ends.size(), 1u);
    EXPECT_EQ(http->CountOf("Version/project.version"), 1u);
    EXPECT_EQ(http->CountOf("Box/box_1.bdl"), 1u);

    http->files["Island/isle_5/isle_5_island.bdl"].hold = true;
    // Without its folder and the records, the island counts as not installed, so both tasks have
    // to fetch the held bundle and cannot finish.
    fs::remove_all(Cache("Island"));
    fs::remove(LocalVersion::localVersionPath());
    Ends c, d;
    DownloadManager::Instance().checkTargetIslandRes(
        5, "isle_5", DownloadManager::IslandPart::Whole, {},
        [&c](DownloadResult r, const std::string& e) { c.ends.emplace_back(r, e); }, nullptr,
        DownloadManager::Retry::Quiet);
    DownloadAll(d, false);
    Run(1);
    EXPECT_TRUE(c.ends.empty());
    // Stopping the manager ends its tasks at once with an error, so a caller is not left waiting
    // for an answer that cannot come.
    DownloadManager::release();
    ASSERT_EQ(c.ends.size(), 1u);
    EXPECT_EQ(c.ends[0].first, DownloadResult::Error);
    ASSERT_EQ(d.ends.size(), 1u);
    // Time goes on after the stop to show that no late answer calls anyone a second time.
    Run(1);
    EXPECT_EQ(c.ends.size(), 1u);
    EXPECT_EQ(d.ends.size(), 1u);
}

// Two requests for part of an island do not run side by side: the second one turns the task into a
// download of the whole island and keeps the first caller. The third finds a task that already
// covers everything and joins it.
TEST_F(DownloadManagerTest, ASecondPartialIslandRequestRestartsWholeAndEndsBothCallers) {
    islands["isle_5"]["Island/isle_5/isle_5_texture/isle_5_house1.png"] = "house";
    Publish();
    // Holding the island bundle keeps the first task open while the others arrive.
    http->files["Island/isle_5/isle_5_island.bdl"].hold = true;
    IslandData data;
    data.House().Level = 1;
    std::vector<int> ends;
    auto request = [&](int id) {
        DownloadManager::Instance().checkTargetIslandRes(
            5, "isle_5", DownloadManager::IslandPart::Files,
            IslandBundleFiles("isle_5", data, false),
            [&ends, id](DownloadResult, const std::string&) { ends.push_back(id); }, nullptr,
            DownloadManager::Retry::Notice);
    };
    request(1);
    Run(0.5);
    request(2);
    Run(0.5);
    ASSERT_TRUE(DownloadManager::Instance().FindTask("isle_5") != nullptr);
    EXPECT_TRUE(DownloadManager::Instance().FindTask("isle_5")->isWholeIsland("isle_5"));
    request(3);  // joins the whole task
    http->AnswerHeld();
    Run(2);
    // The order in which the callers are told does not matter here. Sorting still shows a missing
    // or repeated id, because the vector is compared as a whole.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<int>{1, 2, 3}));
}

TEST_F(DownloadManagerTest, OnlyPlannedFilesLeaveTheTemporaryFolder) {
    Publish();
    // Left by an interrupted run: one good planned file, one stranger.
    ResUtil::SaveFile(Cache("login_temp/Box/box_1.bdl"), "box one");
    ResUtil::SaveFile(Cache("login_temp/Config/stranger.json"), "{}");
    Ends out;
    // The leftover bundle matches the planned digest and is used without a request. The stranger
    // is in no plan, so it stays out of the cache and disappears together with the temporary
    // folder.
    DownloadAll(out);
    Run(2);
    ASSERT_EQ(out.ends.size(), 1u);
    EXPECT_EQ(http->CountOf("Box/box_1.bdl"), 0u);  // counted done from the leftover
    EXPECT_EQ(Read("Box/box_1.bdl"), "box one");
    EXPECT_FALSE(fs::exists(Cache("Config/stranger.json")));
    EXPECT_FALSE(fs::exists(Cache("login_temp")));
}

TEST_F(DownloadManagerTest, ABrokenIslandFileIsMarkedForDownloadAgain) {
    ResUtil::SaveFile(Cache("Island/island_7/island_7_local.version"),
                      "{\"Island/island_7/island_7_island.bdl\":\"abc\"}");
    // Two records change: the file's own entry in the island's local list, and the entry of the
    // island's version file in the common records. The mark is not a digest, so neither can match
    // what the server publishes, and the next download looks into the island again.
    DownloadManager::Instance().resetLocalVersion("Island", "Island/island_7/island_7_island.bdl",
                                                  "island_7_island.bdl");
    EXPECT_EQ(Read("Island/island_7/island_7_local.version"),
              "{\"Island/island_7/island_7_island.bdl\":\"errorToReset\"}");
    auto local = LocalVersion::readFromLocal();
    EXPECT_EQ(local->getFileMd5("Island", "Island/island_7/island_7.version"), "errorToReset");
}

TEST_F(DownloadManagerTest, EveryItemEntryCallsBackOnce) {
    Publish();
    files["Box/box_12.bdl"] = "twelve";
    files["Extra/boom_item.bdl"] = "boom art";
    // The second call is the one that lists the two bundles added just above; the first manifest
    // does not know them.
    Publish();
    boost::json::object items;
    // The event is called "Boom" while its bundle is boom_item.bdl, so the path is expected in
    // lower case.
    items["40"] = testing::EventConfig(40, 20, "Boom");
    ActivityManager::Instance().init({}, {}, items, false);
    const struct {
        ItemType type;
        int32_t id;
        const char* bundle;  // fetched into the cache, or none
    } cases[] = {
        {ItemType::Coin, 0, nullptr},
        {ItemType::Box, 12, "Box/box_12.bdl"},
        {ItemType::ItemToActivity, 40, "Extra/boom_item.bdl"},
        {ItemType::ItemToActivity, 41, nullptr},  // no running event names it
    };
    std::vector<int> calls(std::size(cases));
    // Items with nothing to fetch, such as coins or an item whose event is not running, must call
    // back as well, or a caller waiting to show them would wait for ever. Counting the calls finds
    // missing and repeated ones alike.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        DownloadManager::Instance().downloadItemResInGame(Item(cases[i].type, 1, cases[i].id),
                                                          [&calls, i] { ++calls[i]; });
    Run(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        if (cases[i].bundle) {
            EXPECT_EQ(Read(cases[i].bundle), files[cases[i].bundle]) << i;
        }
    }
}

TEST_F(DownloadManagerTest, TheLoginDownloadBringsTheBundlesOfReachedEventsThatArePublished) {
    files["Activity/cards.bdl"] = "cards";
    files["Activity/later.bdl"] = "later";
    files["Extra/boom_item.bdl"] = "boom art";
    files["Box/box_3.bdl"] = "box three";
    Publish();
    boost::json::object items;
    boost::json::object boom = testing::EventConfig(40, 20, "boom");
    boom["activityItem"] = true;
    items["40"] = boom;
    ActivityManager& events = ActivityManager::Instance();
    // Of the three events, "cards" is reached and published, "later" is published but asks for
    // island 9 while the player is on 5, and "unpublished" has no entry in the manifest. The last
    // one is skipped instead of making the login download fail.
    events.init({},
                {{"1", testing::EventConfig(1, 12, "cards")},
                 {"2", testing::EventConfig(2, 12, "later", 0, -1, 9)},
                 {"3", testing::EventConfig(3, 12, "unpublished")}},
                items, false);
    Reward reward;
    reward.items =
        std::vector<Item>{Item(ItemType::Box, 1, 3), Item(ItemType::ItemToActivity, 1, 40)};
    // The rewards of the next level are part of the login download, so their bundles must be known
    // before it starts: box 3 and the item of event 40.
    events.setLevelUpDownloadReward(reward);
    Ends ends;
    DownloadAll(ends);
    Run(5);
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(ends.ends[0].first, DownloadResult::Succeed) << ends.ends[0].second;
    EXPECT_EQ(Read("Activity/cards.bdl"), "cards");
    EXPECT_EQ(Read("Extra/boom_item.bdl"), "boom art");
    EXPECT_EQ(Read("Box/box_3.bdl"), "box three");
    EXPECT_EQ(http->CountOf("Activity/later.bdl"), 0u) << "its island is not reached";
    EXPECT_EQ(http->CountOf("Activity/unpublished.bdl"), 0u);
    EXPECT_TRUE(events.getActivity(1)->isResExist());
}

// Box 1 is wanted by the chest table and by the reward. Planned twice, it would make six files
// with steps of 0.9 / 6 = 0.15 instead of five with 0.18, so the progress shows a duplicate even
// where the request count does not.
TEST_F(DownloadManagerTest, ABoxThatIsBothAChestAndARewardIsFetchedOnce) {
    Publish();
    ActivityManager& events = ActivityManager::Instance();
    events.init({}, {}, {}, false);
    Reward reward;
    reward.items = std::vector<Item>{Item(ItemType::Box, 1, 1)};  // the card chest's box too
    events.setLevelUpDownloadReward(reward);
    Ends ends;
    DownloadAll(ends);
    Run(3);
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(ends.ends[0].first, DownloadResult::Succeed) << ends.ends[0].second;
    EXPECT_EQ(http->CountOf("Box/box_1.bdl"), 1u);
    EXPECT_EQ(Read("Box/box_1.bdl"), "box one");
    // Three configuration and box files, the island's version file and its bundle: one step each.
    ExpectSteps(ends.progress, {0.1f, 0.28f, 0.46f, 0.64f, 0.82f, 0.99f, 1.0f});
}

TEST_F(DownloadManagerTest, AFailingFileIsAskedAgainWithGrowingPausesForAMinuteBeforeTheNotice) {
    // This test is about the default pauses, so the short policy from SetUp is taken back.
    DownloadManager::retryPolicy() = {};
    Publish();
    http->files["Box/box_1.bdl"] = {404, ""};
    int notices = 0;
    // Counts the notices and never uses the retry function it is given, so the task stays waiting
    // as it would for a player who does not answer.
    downloadServices().retryNotice = [&notices](const std::string&, std::function<void()>, int) {
        ++notices;
        return std::function<void()>([] {});
    };
    Ends out;
    DownloadAll(out);
    // Moves in small steps up to the first request, so that the times in the table count from that
    // request and not from the start of the download.
    for (int frame = 0; frame < 100 && http->CountOf("Box/box_1.bdl") == 0; ++frame)
        Step(0.05);
    ASSERT_EQ(http->CountOf("Box/box_1.bdl"), 1u);
    // Tries at about 0, 1, 3, 7, 15, 31 and 61 seconds from the first.
    const std::pair<double, size_t> expected[] = {{0.5, 1}, {2, 2},  {5, 3}, {10, 4},
                                                  {20, 5},  {40, 6}, {58, 6}};
    double now = 0;
    for (const auto& [at, tries] : expected) {
        // The table holds times since the first request, so only the difference is run: from 2 to
        // 5 seconds, for example, twelve quarter steps.
        Run(at - now);
        now = at;
        EXPECT_EQ(http->CountOf("Box/box_1.bdl"), tries) << "at " << at << " s";
        EXPECT_EQ(notices, 0) << "at " << at << " s";
    }
    // The pauses double from 1 to 16 seconds and then stop at 30, which puts the seventh try at 31
    // + 30 = 61. Running from 58 to 64 takes in that try and the notice that follows it.
    Run(6);
    EXPECT_EQ(http->CountOf("Box/box_1.bdl"), 7u);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(out.ends.empty());
    DownloadManager::Release();  // the task waits for the player; its caller hears of the stop
    EXPECT_EQ(out.ends.size(), 1u);
    // The hook refers to a local variable and is not tied to the manager, so it is cleared before
    // the test returns.
    downloadServices().retryNotice = nullptr;
}

// "box one" has 7 bytes and arrives as 3 + 3 + 1, so the tries start at 0, 3 and 6. A try that
// began from nothing would get the same three bytes each time and never finish.
TEST_F(DownloadManagerTest, EachTryContinuesFromTheBytesTheLastOneKept) {
    Publish();
    http->files["Box/box_1.bdl"].cutAfter = 3;  // every answer breaks off after three bytes
    Ends out;
    DownloadAll(out);
    Run(10);
    ASSERT_EQ(out.ends.size(), 1u);
    EXPECT_EQ(out.ends[0].first, DownloadResult::Succeed) << out.ends[0].second;
    std::vector<uint64_t> offsets;
    // The server logs a path and an offset for each request at the same index, so the box bundle's
    // offsets are picked by looking at the paths.
    for (size_t i = 0; i < http->requested.size(); ++i)
        if (http->requested[i] == "Box/box_1.bdl")
            offsets.push_back(http->resumeOffsets[i]);
    EXPECT_EQ(offsets, (std::vector<uint64_t>{0, 3, 6}));
    EXPECT_EQ(Read("Box/box_1.bdl"), "box one");
}

TEST_F(DownloadManagerTest, AnIslandPictureWithoutASizeIsCappedByTheLimitOfItsKind) {
    const std::string picture = "Island/isle_5/building_1.png";
    // One byte over the limit is enough. The version file gives only a digest and no size, so the
    // cap has to come from the kind of file.
    islands["isle_5"][picture] = std::string(DownloadLimits::kPictureBytes + 1, 'x');
    Publish();
    Ends out;
    DownloadAll(out);
    Run(30);
    ASSERT_EQ(out.ends.size(), 1u);
    EXPECT_EQ(out.ends[0].first, DownloadResult::Error);
    EXPECT_NE(out.ends[0].second.find("larger than"), std::string::npos) << out.ends[0].second;
    EXPECT_FALSE(fs::exists(Cache(picture)));
    EXPECT_FALSE(fs::exists(Cache("login_temp/" + picture)));
    EXPECT_FALSE(fs::exists(Cache("login_temp/" + picture + ".part")));
    size_t asked = 0;
    for (size_t i = 0; i < http->requested.size(); ++i) {
        if (http->requested[i] != picture)
            continue;
        ++asked;
        EXPECT_EQ(http->requestOptions[i].maxBytes, DownloadLimits::kPictureBytes);
    }
    // Without this the loop above would also pass if the picture had never been asked for.
    EXPECT_GT(asked, 0u);
}

// The player is on island 5 and the table from SetUp has a row for island 6 only, so there is one
// island to load ahead.
TEST_F(DownloadManagerTest, PreDownloadLooksOneIslandAheadOnlyWhereTheTableHasOne) {
    islands["isle_6"] = {{"Island/isle_6/isle_6_island.bdl", "six"}};
    Publish();
    // The held bundle keeps the pre-download running, so the event further down meets a task that
    // is still open.
    http->files["Island/isle_6/isle_6_island.bdl"].hold = true;
    auto& pre = IslandPreDownloadManager::Instance();
    pre.Init();
    pre.Init();
    pre.CheckAfterLogin();
    Run(1);
    ASSERT_NE(DownloadManager::Instance().FindTask("isle_6"), nullptr);
    EXPECT_TRUE(DownloadManager::Instance().FindTask("isle_6")->IsSilent());
    // Moving on runs the check once more, not twice: the running task is joined.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland);
    http->AnswerHeld();
    Run(1);
    EXPECT_EQ(http->CountOf("Island/isle_6/isle_6_island.bdl"), 1u);
    EXPECT_EQ(Read("Island/isle_6/isle_6_island.bdl"), "six");
    HProfileManager::Instance().ForTests().profile->island->id = 6;  // the last island: no row 7
    // With the old manager gone, HasInstance tells whether the event reached for a new one. On the
    // last island the check has to stop before that.
    DownloadManager::Release();
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland);
    EXPECT_FALSE(DownloadManager::HasInstance());
}

// For an error status the text names the file, with the content server's address cut off; an
// address from elsewhere is shown whole. For a network failure the technical message is dropped in
// favour of the localized time-out text. No server or fixture is needed, since the responses are
// made by hand.
TEST(DownloadHelperText, AnErrorStatusNamesThePathAndANetworkFailureTheTimeOut) {
    const std::string url = HttpConstants::ResServerUrlBase() + "Island/3/3_island.bdl";
    HttpResponse notFound{HttpResponse::Outcome::HttpError, 404, "returned error: 404", ""};
    EXPECT_EQ(DownloadHelper::ErrorText(url, notFound),
              "Download Island/3/3_island.bdl with error : returned error: 404");
    EXPECT_EQ(DownloadHelper::ErrorText("http://elsewhere/x", notFound),
              "Download http://elsewhere/x with error : returned error: 404");
    HttpResponse timedOut{HttpResponse::Outcome::NetworkError, 0, "Operation timed out", ""};
    EXPECT_EQ(DownloadHelper::ErrorText(url, timedOut), LocaleManager::L("error_timeout"));
}

}  // namespace
}  // namespace tolvaro
