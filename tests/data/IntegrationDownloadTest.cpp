/*
 * These tests run the download manager's login and in-game update tasks against a local content
 * server, then compare three views of the result: the callbacks, the files in the cache and the
 * server's request log. The fixture logs in as a guest and installs the profile and configuration
 * first. A test may then plant a fault, publish a changed manifest or damage a cached file before
 * it starts a task and pumps until the task ends. Reading published content goes through the same
 * server and is logged too, so the tests take the request log before they fetch anything for
 * comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/json/string.hpp>
#include <boost/json/value.hpp>

#include "core/Util.h"
#include "data/ConfigManager.h"
#include "data/DownloadManager.h"
#include "data/LocalVersion.h"
#include "data/ResManager.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/Timer.h"
#include "profile/HProfileManager.h"
#include "support/LiveNetTest.h"
#include "support/TempDataDir.h"

namespace tolvaro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBase = "android/v50/";

// The download tasks against the local content server, after a real guest login.
class IntegrationDownloadTest : public testing::LiveNetTest {
  protected:
    void SetUp() override {
        LiveNetTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the login is tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The short delays keep the failing downloads within the 20 second waits below. The policy
        // is static and outlives the manager, so TearDown puts the default back.
        DownloadManager::retryPolicy() = {2, 0.2, 0.2, 1, 30.0};
        ASSERT_TRUE(GuestLogin());
        ASSERT_TRUE(firstLogin && firstLogin->profile);
        HProfileManager::Instance().SetProfile(*firstLogin->profile, 0);
        ConfigManager::Instance().initConfig(nullptr);  // as the login scene does
    }
    // The singletons and static settings are shared by all tests in the process, so they are reset
    // here even for a test that didn't change them. One test lowers the timeout to 2, and without
    // the reset it would carry over into the next.
    void TearDown() override {
        DownloadManager::Release();
        HProfileManager::Release();
        TableManager::ReleaseForTests();
        ConfigManager::Release();
        ResManager::Release();
        DownloadManager::retryPolicy() = {};
        DownloadManager::timeout = 60;
        LiveNetTest::TearDown();
    }

    // Collects what one task reports. The result starts as Error, so a task that never calls back
    // can't pass for a success, and ends counts the calls so that a repeated one shows.
    struct Run {
        int ends = 0;
        DownloadResult result = DownloadResult::Error;
        std::string error;
        std::vector<float> progress;
    };
    // The callback holds a reference to run, which therefore has to outlive the task. The same
    // goes for Progress.
    DownloadManager::EndFn End(Run& run) {
        return [&run](DownloadResult r, const std::string& e) {
            ++run.ends;
            run.result = r;
            run.error = e;
        };
    }
    DownloadManager::ProgressFn Progress(Run& run) {
        return [&run](float p) { run.progress.push_back(p); };
    }
    // True means that the task ended within 20 seconds, whether it succeeded or not, so callers
    // check run.result themselves.
    bool Login(Run& run) {
        DownloadManager::Instance().downloadAll(End(run), Progress(run), true);
        return WaitFor([&run] { return run.ends > 0; }, 20);
    }
    static fs::path Cache(const std::string& relative) {
        return fs::path(ResUtil::PersistDataPath()) / relative;
    }
    // A file that can't be read yields the marker text, so a comparison with published content
    // fails with a readable message instead of throwing.
    static std::string Cached(const std::string& relative) {
        return ResUtil::ReadFile(Cache(relative)).value_or("<missing>");
    }
    std::string Published(const std::string& relative) const {
        return Server().GetContent("/" + std::string(kBase) + relative).body;
    }
    // The published manifest with one entry replaced and a new identity, served instead.
    void PublishManifest(const std::string& group, const std::string& path,
                         const json::value& entry, const std::string& identity) {
        // The group must already exist in the manifest, since a missing key would be created as
        // null and as_object() would throw on it. The path may be new. A failed assertion here
        // returns from this helper alone, and the calling test runs on.
        auto doc = json::Parse(Published(ProjectVersion::kPath), "IntegrationDownloadTest");
        ASSERT_TRUE(doc && doc->is_object());
        doc->as_object()["md5"] = identity;
        doc->as_object()["fileList"].as_object()[group].as_object()[path] = entry;
        ASSERT_TRUE(Server().ContentFile(std::string(kBase) + ProjectVersion::kPath,
                                         json::Serialize(*doc)));
        ProjectVersion::setLatestMd5(identity);  // as the next login announces
    }
    // Paths are logged without a leading slash, so cutting the length of kBase leaves the form the
    // manifest uses: "android/v50/Card/card_1.png" becomes "Card/card_1.png". Repeated requests
    // stay in the list, in order, which lets tests count tries.
    std::vector<std::string> Served() const {
        std::vector<std::string> paths;
        for (const std::string& p : Server().ContentRequests())
            paths.push_back(p.substr(std::string(kBase).size()));
        return paths;
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it outlives
    // the singletons released there.
    testing::TempDataDir data;
};

TEST_F(IntegrationDownloadTest, FirstLoginFillsTheCacheASecondFetchesNothingAndAChangeAlone) {
    Run first;
    ASSERT_TRUE(Login(first));
    EXPECT_EQ(first.result, DownloadResult::Succeed) << first.error;
    // The size check also guards the size() - 2 index below, which would wrap around on an empty
    // list.
    ASSERT_GE(first.progress.size(), 4u);
    EXPECT_FLOAT_EQ(first.progress.front(), 0.1f);
    EXPECT_FLOAT_EQ(first.progress[first.progress.size() - 2], 0.99f);
    EXPECT_FLOAT_EQ(first.progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(first.progress.begin(), first.progress.end()));
    const std::string bundle = "Island/island_1/island_1_island.bdl";
    EXPECT_EQ(Cached(bundle), Published(bundle));
    EXPECT_EQ(Cached("Card/card_1.png"), Published("Card/card_1.png"));
    EXPECT_EQ(Cached("Box/box_1.bdl"), Published("Box/box_1.bdl"));
    auto local = LocalVersion::readFromLocal();
    EXPECT_TRUE(
        local->isSameMd5("Card", "Card/card_1.png", Util::getMd5(Published("Card/card_1.png"))));
    EXPECT_TRUE(fs::exists(Cache("Island/island_1/island_1_local.version")));
    EXPECT_FALSE(fs::exists(Cache("login_temp")));

    // The log is cleared so that the second login is judged by its own requests. With the manifest
    // identity unchanged, not even the manifest may be fetched again.
    ASSERT_TRUE(Server().ContentReset());
    DownloadManager::Release();
    Run second;
    ASSERT_TRUE(Login(second));
    EXPECT_EQ(second.result, DownloadResult::Succeed);
    EXPECT_TRUE(Served().empty());

    // The manifest gets the digest of the very bytes that are served next. The two must agree, or
    // the new picture would be rejected as wrong.
    PublishManifest("Card", "Card/card_1.png", json::value(Util::getMd5("a new picture\n")),
                    "changed-1");
    ASSERT_TRUE(Server().ContentFile(std::string(kBase) + "Card/card_1.png", "a new picture\n"));
    DownloadManager::Release();
    const size_t before = Served().size();  // reading the manifest above was served too
    Run third;
    ASSERT_TRUE(Login(third));
    EXPECT_EQ(third.result, DownloadResult::Succeed);
    const auto served = Served();
    // Comparing whole vectors pins the order as well as the set: the manifest comes first, then
    // the one changed file and nothing else.
    EXPECT_EQ(std::vector<std::string>(served.begin() + static_cast<long>(before), served.end()),
              (std::vector<std::string>{ProjectVersion::kPath, "Card/card_1.png"}));
    EXPECT_EQ(Cached("Card/card_1.png"), "a new picture\n");
}

TEST_F(IntegrationDownloadTest, EachFileStartsWhenTheLastIsDoneNotAFrameLater) {
    Engine& engine = Engine::Instance();
    // Long frames: a download that waited a frame for each file would take one per file.
    engine.SetTargetFrameRate(10);
    Run run;
    DownloadManager::Instance().downloadAll(
        [&run, &engine](DownloadResult r, const std::string& e) {
            ++run.ends;
            run.result = r;
            run.error = e;
            engine.Quit();
        },
        Progress(run), true);
    // If the end callback never comes, this stops the loop after 60 seconds, and the check that
    // ends is 1 then fails instead of the test hanging.
    TimerHandle guard = Timer::Delay(60, [&engine] { engine.Quit(); });
    const int64_t before = engine.FrameCount();
    engine.Run();
    const int64_t frames = engine.FrameCount() - before;
    // The rate is restored before the assertions, as a failed one would leave the test with the
    // engine still slow.
    engine.SetTargetFrameRate(60);
    ASSERT_EQ(run.ends, 1);
    EXPECT_EQ(run.result, DownloadResult::Succeed) << run.error;
    const auto files = static_cast<int64_t>(Served().size());
    ASSERT_GT(files, 30);
    // The division is in integers: 31 files give a limit of 10, so at most 9 frames may pass,
    // while one frame per file would take about 31.
    EXPECT_LT(frames, files / 3) << files << " files took " << frames << " frames";
}

TEST_F(IntegrationDownloadTest, WrongBytesAreFetchedAgainThenReported) {
    ASSERT_TRUE(Server().ContentFault(std::string(kBase) + "Box/box_1.bdl", "corrupt", 0));
    Run run;
    DownloadManager::Instance().checkUpdateInGame(End(run), Progress(run));
    ASSERT_TRUE(WaitFor([&run] { return run.ends > 0; }, 20));
    // The extra second gives a wrongly repeated end callback time to arrive before the calls are
    // counted.
    Pump(1);
    EXPECT_EQ(run.ends, 1);
    EXPECT_EQ(run.result, DownloadResult::Error);
    EXPECT_NE(run.error.find("Box/box_1.bdl"), std::string::npos);
    const auto served = Served();
    EXPECT_EQ(std::count(served.begin(), served.end(), "Box/box_1.bdl"), 4);  // 2 tries, 2 rounds
    EXPECT_FALSE(fs::exists(Cache("Box/box_1.bdl")));
}

TEST_F(IntegrationDownloadTest, ABodyCutShortA404AndAStallEndCompleteAfterTheRetry) {
    // Long enough that no file but the stalled one goes a window without a byte on a busy
    // machine.
    DownloadManager::timeout = 2;
    const std::string bundle = "Island/island_1/island_1_island.bdl";
    // The body stops after 100 bytes, once. Each of the three faults strikes one time, so the
    // second try of each file can succeed.
    ASSERT_TRUE(Server().ContentFault(std::string(kBase) + bundle, "truncate", 1, 100));
    ASSERT_TRUE(Server().ContentFault(std::string(kBase) + "Card/card_2.png", "404", 1));
    ASSERT_TRUE(Server().ContentFault(std::string(kBase) + "Box/box_1.bdl", "stall", 1));
    Run run;
    ASSERT_TRUE(Login(run));
    EXPECT_EQ(run.result, DownloadResult::Succeed) << run.error;
    const auto served = Served();
    EXPECT_EQ(std::count(served.begin(), served.end(), bundle), 2);
    // The second try asks only for what the first did not bring.
    EXPECT_EQ(Server().ContentRanges(std::string(kBase) + bundle),
              (std::vector<std::string>{"", "bytes=100-"}));
    EXPECT_EQ(Cached(bundle), Published(bundle));
    EXPECT_EQ(Cached("Card/card_2.png"), Published("Card/card_2.png"));
    EXPECT_EQ(Cached("Box/box_1.bdl"), Published("Box/box_1.bdl"));
}

TEST_F(IntegrationDownloadTest, AManifestEntryLeavingTheCacheIsRefused) {
    // Joined to the cache root, this path would resolve to x.png directly in the root, outside the
    // Card folder. The refusal must not fail the login or keep the other cards from being
    // installed.
    PublishManifest("Card", "Card/../x.png", "0123456789abcdef0123456789abcdef", "escape-1");
    Run run;
    ASSERT_TRUE(Login(run));
    EXPECT_EQ(run.result, DownloadResult::Succeed) << run.error;
    for (const std::string& path : Served())
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
    EXPECT_FALSE(fs::exists(fs::path(ResUtil::PersistDataPath()) / "x.png"));
    EXPECT_EQ(Cached("Card/card_1.png"), Published("Card/card_1.png"));
}

TEST_F(IntegrationDownloadTest, TwoCallersOfOneTaskGetOneEndEach) {
    Run a, b;
    // The second call comes before the first task has had a chance to finish, so both callers must
    // share one download: the manifest and the picture are each requested once, yet both callbacks
    // fire.
    DownloadManager::Instance().downloadAll(End(a), Progress(a), true);
    DownloadManager::Instance().downloadAll(End(b), Progress(b), true);
    ASSERT_TRUE(WaitFor([&] { return a.ends > 0 && b.ends > 0; }, 20));
    Pump(0.5);
    EXPECT_EQ(a.ends, 1);
    EXPECT_EQ(b.ends, 1);
    EXPECT_EQ(a.result, DownloadResult::Succeed);
    EXPECT_EQ(b.result, DownloadResult::Succeed);
    const auto served = Served();
    EXPECT_EQ(std::count(served.begin(), served.end(), ProjectVersion::kPath), 1);
    EXPECT_EQ(std::count(served.begin(), served.end(), "Card/card_1.png"), 1);
}

TEST_F(IntegrationDownloadTest, ABrokenCachedBundleOfTheOwnIslandIsFetchedAgainInTheSession) {
    Run login;
    ASSERT_TRUE(Login(login));
    ASSERT_EQ(login.result, DownloadResult::Succeed) << login.error;
    const std::string bundle = "Island/island_1/island_1_island.bdl";
    std::string rotten = Cached(bundle);
    // This also rules out the marker for a missing file, which is 9 characters long.
    ASSERT_GT(rotten.size(), 64u);
    // Inverting a byte always changes it, so bytes 0, 7, 14 and so on are wrong while the file
    // keeps its length.
    for (size_t i = 0; i < rotten.size(); i += 7)
        rotten[i] = static_cast<char>(~rotten[i]);
    ASSERT_TRUE(ResUtil::SaveFile(Cache(bundle), rotten));
    ASSERT_TRUE(Server().ContentReset());

    TemplatePtr island;
    int calls = 0;
    ResManager::Instance().LoadIslandPrefab("island_1", false, [&](TemplatePtr t) {
        ++calls;
        island = t;
    });
    ASSERT_TRUE(WaitFor([&calls] { return calls > 0; }, 20));
    EXPECT_NE(island, nullptr);
    const auto served = Served();
    // One request after the reset shows that the broken copy was noticed on loading and replaced
    // without another login.
    EXPECT_EQ(std::count(served.begin(), served.end(), bundle), 1);
    EXPECT_EQ(Cached(bundle), Published(bundle));
}

}  // namespace
}  // namespace tolvaro
