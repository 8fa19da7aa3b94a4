/*
 * Follows downloaded files from a fake content server into a task's temporary folder, then into
 * the cache and the installed records. A test serves files, publishes a manifest that lists them,
 * starts a download and steps simulated time until its end callback has run. The checks then look
 * at three things that must agree: the files on disk, the recorded digests and the requests the
 * server saw. Manifests are built by hand from the fixture's entries, so a file has to be added
 * before the manifest is published.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/LocalVersion.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/SingleDownloader.h"
#include "events/ActivityManager.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "profile/HProfileManager.h"
#include "support/ConfigFixture.h"
#include "support/FakeHttp.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

// How a finished download reaches the cache and the installed records, and what a fetch
// refuses or continues, against a fake content server. The player is on island 5 with the
// tutorial over, so the card sets are fetched too.
class DownloadInstallTest : public testing::ConfigFixture {
  protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        http = testing::FakeHttp::Install();
        // The card-chest table names the box bundle the common downloader fetches.
        WritePackaged({{"game_config", "{}"},
                       {"cards_for_chests", R"({"chests":[{"boxId":1,"islandRange":[1,-1]}]})"},
                       {"island_extra_en", "[]"}});
        // A short retry policy lets a failing download reach its end within the simulated seconds
        // a test runs. The policy outlives the manager, so TearDown puts the default one back.
        DownloadManager::retryPolicy() = {2, 1.0, 5.0, 2, 30.0};
        HProfile p;
        p.spinCount = 30;
        p.island = Island{5, "isle_5", 0, std::nullopt};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    void TearDown() override {
        // The download manager goes first, while the profile, the events and the fake server its
        // tasks work with are still there.
        DownloadManager::Release();
        ActivityManager::Release();
        HProfileManager::Release();
        LoginManager::Release();
        NetManager::DestroySelf();
        EventManager::Release();
        testing::FakeHttp::InstallOffline();
        http.reset();
        DownloadManager::retryPolicy() = {};
        ConfigFixture::TearDown();
    }

    // Serves `body` at `path` and lists it in the manifest's group (its first folder) with its
    // digest, or with `entry` (a JSON text) when given.
    void File(const std::string& path, const std::string& body, const std::string& entry = "") {
        http->Serve(path, body);
        // "Box/box_1.bdl" lands in the group "Box". The entry is stored as raw JSON, which is why
        // a plain digest gets its quotes here while a given entry is taken as it is.
        entries[path.substr(0, path.find('/'))][path] =
            entry.empty() ? "\"" + Util::getMd5(body) + "\"" : entry;
    }
    // Turns the entries into a list such as {"Box":{"Box/box_1.bdl":"digest"}}. The revision goes
    // up with each call, so successive manifests carry the digests m1, m2 and so on and are seen
    // as different. Files added later are served but not listed until this is called again.
    void PublishManifest() {
        std::string list;
        for (const auto& [group, files] : entries) {
            std::string items;
            for (const auto& [path, entry] : files)
                items += (items.empty() ? "" : ",") + ("\"" + path + "\":" + entry);
            list += (list.empty() ? "" : ",") + ("\"" + group + "\":{" + items + "}");
        }
        http->Serve("Version/project.version", "{\"app_version\":50,\"md5\":\"m" +
                                                   std::to_string(++revision) +
                                                   "\",\"fileList\":{" + list + "}}");
    }
    // The two configuration files every login download asks for, and a box bundle.
    void PublishBasics() {
        File("Config/game_config.json", "{}");
        File("Config/island_extra_en.json", "[]");
        File("Box/box_1.bdl", "box one");
        PublishManifest();
    }

    // Collects the end callbacks of one caller. A size of exactly 1 shows both that the download
    // ended and that it did not report twice.
    struct Ends {
        std::vector<std::pair<DownloadResult, std::string>> ends;
    };
    // The callback keeps a reference to `out`, so the Ends object has to outlive the download.
    DownloadManager::EndFn End(Ends& out) {
        return [&out](DownloadResult r, const std::string& e) { out.ends.emplace_back(r, e); };
    }
    void DownloadAll(Ends& out) {
        DownloadManager::Instance().downloadAll(End(out), nullptr, true);
    }
    // Starts a task for a single file. The task's name also names its temporary folder: "box"
    // works in box_temp.
    void DownloadOne(Ends& out, const std::string& group, const std::string& path,
                     const std::string& task) {
        ExternDownloadItem item;
        item.addDownloadItem(group, path);
        DownloadManager::Instance().checkSpecificUpdate(End(out), nullptr, item, task);
    }
    // Advances in quarter seconds rather than in one leap, so that requests, answers and retries
    // get their turns; Run(3) makes twelve steps.
    static void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.25)
            Step(0.25);
    }
    static fs::path Cache(const std::string& relative) {
        return fs::path(ResUtil::PersistDataPath()) / relative;
    }
    static std::string Read(const std::string& relative) {
        return ResUtil::ReadFile(Cache(relative)).value_or("<missing>");
    }
    // Reads the records anew on each call, so it sees what a task has saved and not a copy held by
    // the manager.
    static std::optional<std::string> Recorded(const std::string& group, const std::string& path) {
        return LocalVersion::readFromLocal()->getFileMd5(group, path);
    }
    static std::string BundleBytes(const std::map<std::string, std::string>& entries) {
        // The scratch file lies beside the cache folder, not in it, so it cannot be taken for an
        // installed bundle. It exists only because the writer needs a file to write to.
        const fs::path scratch = fs::path(ResUtil::PersistDataPath()).parent_path() / "scratch.bdl";
        testing::WriteBundle(scratch, entries);
        std::string bytes = ResUtil::ReadFile(scratch).value_or("");
        fs::remove(scratch);
        return bytes;
    }

    std::shared_ptr<testing::FakeHttp> http;
    std::map<std::string, std::map<std::string, std::string>> entries;
    int revision = 0;
};

// All three files arrive and only the box bundle cannot be put in place, yet no records are
// written for the other two either. A record without its file would make the next run skip that
// file for good.
TEST_F(DownloadInstallTest, AFileThatCannotBeInstalledKeepsTheFetchedFilesAndTheRecords) {
    PublishBasics();
    // Something in the way of the box bundle's name: its copy into the cache cannot succeed.
    fs::create_directories(Cache("Box/box_1.bdl"));
    Ends first;
    DownloadAll(first);
    Run(3);
    ASSERT_EQ(first.ends.size(), 1u);
    EXPECT_EQ(first.ends[0].first, DownloadResult::Error);
    EXPECT_NE(first.ends[0].second.find("Box/box_1.bdl"), std::string::npos);
    // Nothing claims what is not there, and what was fetched waits for the next run.
    EXPECT_FALSE(fs::exists(LocalVersion::localVersionPath()));
    EXPECT_EQ(Read("login_temp/Box/box_1.bdl"), "box one");

    // With the obstacle gone, the second run finishes the installation.
    fs::remove_all(Cache("Box/box_1.bdl"));
    Ends second;
    DownloadAll(second);
    Run(3);
    ASSERT_EQ(second.ends.size(), 1u);
    EXPECT_EQ(second.ends[0].first, DownloadResult::Succeed);
    EXPECT_EQ(Read("Box/box_1.bdl"), "box one");
    EXPECT_EQ(Recorded("Box", "Box/box_1.bdl"), Util::getMd5("box one"));
    EXPECT_EQ(http->CountOf("Box/box_1.bdl"), 1u);  // installed from the kept copy
    EXPECT_FALSE(fs::exists(Cache("login_temp")));
    EXPECT_FALSE(fs::exists(Cache("Box/box_1.bdl.installing")));
}

TEST_F(DownloadInstallTest, ACardSetsListReachesTheCacheOnlyAfterAllItsPictures) {
    // The set's list maps its pictures to their digests. The pictures are served but do not appear
    // in the manifest, so the list is the only way the downloader learns of them.
    const std::string set = "{\"Card/set1/a.png\":\"" + Util::getMd5("picture a") +
                            "\",\"Card/set1/b.png\":\"" + Util::getMd5("picture b") + "\"}";
    http->Serve("Card/set1/a.png", "picture a");
    http->Serve("Card/set1/b.png", "picture b");
    // The manifest entry holds the island along with the digest; the player on island 5 is past
    // island 1, so the set is wanted.
    File("Card/set1/set1.version", set, "{\"md5\":\"" + Util::getMd5(set) + "\",\"island\":1}");
    File("Config/cards_en.json", "[]");
    File("Config/cardpacks_en.json", "[]");
    PublishBasics();
    // A folder in the place of the second picture makes its installation fail, while the first one
    // has nothing in its way.
    fs::create_directories(Cache("Card/set1/b.png"));
    Ends first;
    DownloadAll(first);
    Run(3);
    ASSERT_EQ(first.ends.size(), 1u);
    EXPECT_EQ(first.ends[0].first, DownloadResult::Error);
    // The set's list would tell the next run that b.png is there.
    EXPECT_FALSE(fs::exists(Cache("Card/set1/set1.version")));

    fs::remove_all(Cache("Card/set1/b.png"));
    Ends second;
    DownloadAll(second);
    Run(3);
    ASSERT_EQ(second.ends.size(), 1u);
    EXPECT_EQ(second.ends[0].first, DownloadResult::Succeed);
    EXPECT_EQ(Read("Card/set1/b.png"), "picture b");
    EXPECT_EQ(Read("Card/set1/set1.version"), set);
}

// The box task starts first and ends last, and the other task saves its record in between. If the
// box task wrote back records it had read at its start, the Config entry would be lost; the last
// check catches that.
TEST_F(DownloadInstallTest, TwoTasksRunningAtOnceKeepEachOthersRecords) {
    PublishBasics();
    // The held answer keeps the box task open until AnswerHeld is called.
    http->files["Box/box_1.bdl"].hold = true;
    Ends box, config;
    DownloadOne(box, "Box", "Box/box_1.bdl", "boxTask");
    Run(1);
    DownloadOne(config, "Config", "Config/game_config.json", "configTask");
    Run(1);
    ASSERT_EQ(config.ends.size(), 1u);
    EXPECT_EQ(Recorded("Config", "Config/game_config.json"), Util::getMd5("{}"));
    http->AnswerHeld();
    Run(1);
    ASSERT_EQ(box.ends.size(), 1u);
    EXPECT_EQ(box.ends[0].first, DownloadResult::Succeed);
    EXPECT_EQ(Recorded("Box", "Box/box_1.bdl"), Util::getMd5("box one"));
    EXPECT_EQ(Recorded("Config", "Config/game_config.json"), Util::getMd5("{}"));
}

// Runs the same broken transfer against a server that can continue from an offset and against one
// that sends the whole body again. Both must end with the right file.
TEST_F(DownloadInstallTest, ATransferThatBreaksOffContinuesFromWhatArrived) {
    const std::string body = "a box bundle long enough to arrive in two parts";
    struct Case {
        const char* name;
        bool serverTakesRanges;
    };
    for (const Case c : {Case{"ranges", true}, Case{"whole body again", false}}) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by both passes, so the entries, the server's logs and the cache
        // are emptied; otherwise the second pass would find the file installed and the counts
        // would add up.
        entries.clear();
        http->requestOptions.clear();
        http->resumeOffsets.clear();
        http->requested.clear();
        fs::remove_all(ResUtil::PersistDataPath());
        File("Box/box_1.bdl", body);
        PublishManifest();
        http->files["Box/box_1.bdl"].cutAfter = 12;
        http->files["Box/box_1.bdl"].ranges = c.serverTakesRanges;
        Ends ends;
        // The first letter of the case name gives the tasks box_r and box_w, with a temporary
        // folder each.
        DownloadOne(ends, "Box", "Box/box_1.bdl", std::string("box_") + c.name[0]);
        // One step is enough for the first answer to break off but not for the next try, so the
        // partial file can be looked at: its 12 bytes are "a box bundle".
        Step(0.25);
        const std::string part = std::string("box_") + c.name[0] + "_temp/Box/box_1.bdl.part";
        EXPECT_EQ(Read(part), body.substr(0, 12));
        http->files["Box/box_1.bdl"].cutAfter = -1;
        Run(3);
        ASSERT_EQ(ends.ends.size(), 1u);
        EXPECT_EQ(ends.ends[0].first, DownloadResult::Succeed);
        EXPECT_EQ(Read("Box/box_1.bdl"), body);  // the digest check passed
        // Both passes ask for the rest from byte 12. When the server answers with the whole body,
        // the 12 bytes already kept must not stay in front of it, or the digest would not match.
        ASSERT_EQ(http->CountOf("Box/box_1.bdl"), 2u);
        EXPECT_EQ(http->resumeOffsets.back(), 12u);
        // A slow transfer that keeps moving is never cut: only a stall ends it.
        EXPECT_EQ(http->requestOptions.back().timeoutSeconds, 0);
        EXPECT_EQ(http->requestOptions.back().stallSeconds, DownloadManager::timeout);
    }
}

TEST_F(DownloadInstallTest, AFileLargerThanItsManifestEntrySaysIsRefused) {
    // The digest is right and only the size is not, so the refusal can come from nothing but the
    // size.
    File("Box/box_1.bdl", "box one, and then far more than announced",
         "{\"md5\":\"" + Util::getMd5("box one, and then far more than announced") +
             "\",\"size\":7}");
    PublishManifest();
    Ends ends;
    DownloadOne(ends, "Box", "Box/box_1.bdl", "box");
    // Long enough for the quick tries and the later rounds to run out, since the error is reported
    // only after the last of them.
    Run(40);
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(ends.ends[0].first, DownloadResult::Error);
    EXPECT_NE(ends.ends[0].second.find("larger than 7 bytes"), std::string::npos)
        << ends.ends[0].second;
    // The announced size travels with the request as its limit, so an oversized body does not have
    // to arrive in full before it is refused.
    EXPECT_EQ(http->requestOptions.back().maxBytes, 7u);
    EXPECT_EQ(Read("Box/box_1.bdl"), "<missing>");
    // The partial file has to go too, because a later try would continue from its bytes.
    EXPECT_FALSE(fs::exists(Cache("box_temp/Box/box_1.bdl.part")));
}

TEST_F(DownloadInstallTest, AManifestLargerThanTheConfiguredCapIsRefused) {
    WritePackaged({{"game_config", R"({"generalConfig":{"downloadBufferMaxBytes":64}})"},
                   {"island_extra_en", "[]"}});
    ReleaseAll();  // read the new packaged configuration
    // The cap is one of the values initConfig reads from generalConfig, so it must run before the
    // download starts.
    ConfigManager::Instance().initConfig(nullptr);
    ASSERT_EQ(ConfigManager::Instance().downloadBufferMaxBytes(), 64);
    PublishBasics();  // a manifest of some 300 bytes
    Ends ends;
    DownloadAll(ends);
    Run(1);
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(ends.ends[0].first, DownloadResult::Error);
    EXPECT_EQ(http->requestOptions.back().maxBytes, 64u);
    // The refused manifest is not stored, so a later run cannot mistake it for a good one.
    EXPECT_FALSE(fs::exists(Cache(ProjectVersion::kPath)));
}

TEST_F(DownloadInstallTest, ABrokenEventBundleLeavesTheRecordsAndIsFetchedAgain) {
    const std::string good = BundleBytes({{"EvPopup.json", R"({"name":"EvPopup"})"}});
    File("Activity/ev.bdl", good);
    PublishBasics();
    // Installed once, then its bytes rotted on disk.
    Ends install;
    DownloadOne(install, "Activity", "Activity/ev.bdl", "ev");
    Run(1);
    ASSERT_EQ(install.ends.size(), 1u);
    // Only the file is overwritten; the record still holds the good digest, so a comparison of
    // records alone would not notice the damage.
    ResUtil::SaveFile(Cache("Activity/ev.bdl"), "rotten bytes");

    // Loading finds the damage, marks the record and starts the new download itself; the test
    // merely lets time pass afterwards. The two requests counted below are the installation and
    // this repeat.
    EXPECT_EQ(ResManager::Instance().LoadActivityPrefab("ev", "EvPopup"), nullptr);
    EXPECT_EQ(Recorded("Activity", "Activity/ev.bdl"), LocalVersion::kErrorToReset);
    Run(2);
    EXPECT_EQ(http->CountOf("Activity/ev.bdl"), 2u);
    EXPECT_EQ(Read("Activity/ev.bdl"), good);
    EXPECT_EQ(Recorded("Activity", "Activity/ev.bdl"), Util::getMd5(good));
    EXPECT_NE(ResManager::Instance().LoadActivityPrefab("ev", "EvPopup"), nullptr);
}

// Without a manifest there is nothing to fetch against, so loading the broken bundle only marks
// its record, and a second attempt sends no request either. The mark differs from the digest
// published later, which makes the next download fetch the file.
TEST_F(DownloadInstallTest, ABrokenEventBundleWithNoManifestYetIsFetchedByTheNextDownload) {
    const std::string good = BundleBytes({{"EvPopup.json", R"({"name":"EvPopup"})"}});
    ResUtil::SaveFile(Cache("Activity/ev.bdl"), "rotten bytes");
    auto local = LocalVersion::readFromLocal();
    // The record is written by hand because no download has run: it claims the good digest while
    // the file holds other bytes.
    local->setNewValue("Activity", "Activity/ev.bdl", Util::getMd5(good));
    ASSERT_TRUE(local->saveToLocal());

    EXPECT_EQ(ResManager::Instance().LoadActivityPrefab("ev", "EvPopup"), nullptr);
    EXPECT_EQ(ResManager::Instance().LoadActivityPrefab("ev", "EvPopup"), nullptr);
    Run(1);
    EXPECT_TRUE(http->requested.empty());
    EXPECT_EQ(Recorded("Activity", "Activity/ev.bdl"), LocalVersion::kErrorToReset);

    File("Activity/ev.bdl", good);
    PublishBasics();
    Ends ends;
    DownloadOne(ends, "Activity", "Activity/ev.bdl", "ev");
    Run(1);
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(Read("Activity/ev.bdl"), good);
}

}  // namespace
}  // namespace tolvaro
