/*
 * Runs an island download whose version file is missing, through the installed download wiring,
 * and checks what the player sees and what the caller is told. A failing round ends in a notice,
 * and from there the tests go three ways: confirming tries again, releasing the download manager
 * closes the notice, and releasing the whole game does so without logging an error. The results
 * the caller gets are kept in `ends`, so a download that reported its end twice would show as two
 * entries.
 */
#include "app/DownloadWiring.h"

#include <gtest/gtest.h>

#include <string>

#include "app/GameManager.h"
#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/DownloadManager.h"
#include "data/DownloadServices.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "profile/HProfileManager.h"
#include "support/CapturedLog.h"
#include "support/EngineTest.h"
#include "support/FakeHttp.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kNotice = "UIRoot/HighestPopupRoot/NoticeController000";
constexpr const char* kVersion = "Island/isle_5/isle_5.version";

// A non-silent island download whose version file the content server does not have, for the
// player on island 5, with the downloads wired as the client wires them.
class DownloadWiringTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Emptied before the wiring goes in, so that a hook left by another test cannot stand in
        // for one the wiring fails to set.
        downloadServices() = {};
        InstallDownloadWiring();
        http = testing::FakeHttp::Install();
        // With this policy a failing round reaches its notice within the 1.5 seconds the tests let
        // pass.
        DownloadManager::retryPolicy() = {1, 1.0, 5.0, 2, 30.0};
        // The list gives the version file the md5 of "{}", which is the body the retry test serves
        // later; any other body would not match.
        http->Serve("Version/project.version",
                    std::string(R"({"app_version":50,"md5":"m1","fileList":{"Island":{")") +
                        kVersion + R"(":")" + Util::getMd5("{}") + R"("}}})");
        http->files[kVersion] = {404, ""};
        HProfile p;
        p.spinCount = 30;
        p.island = Island{5, "isle_5", 0, std::nullopt};
        HProfileManager::Instance().SetProfile(p, 0);
    }
    void TearDown() override {
        // The download manager goes first: releasing it ends a running download, which calls back
        // into this fixture and closes its notice while the UI is still there.
        DownloadManager::Release();
        UIManager::DestroySelf();
        HProfileManager::Release();
        LocaleManager::Release();
        http.reset();
        EngineTest::TearDown();
    }
    void Download() {
        DownloadManager::Instance().checkTargetIslandRes(
            5, "isle_5", DownloadManager::IslandPart::Whole, {},
            [this](DownloadResult r, const std::string&) { ends.push_back(r); }, nullptr,
            DownloadManager::Retry::Notice);
    }
    static std::string TextAt(const std::string& path) {
        Node* node = SceneLoader::FindNode(path);
        // A missing node gives a marker text, so the check fails with something readable instead
        // of a null dereference.
        return node ? node->GetComponent<Text>()->text : "<missing>";
    }

    std::shared_ptr<testing::FakeHttp> http;
    std::vector<DownloadResult> ends;
};

TEST_F(DownloadWiringTest, TheHooksReportTheProfile) {
    const auto player = downloadServices().CurrentPlayer();
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->islandId, 5);
    EXPECT_EQ(player->islandName, "isle_5");
    EXPECT_EQ(player->spinCount, 30);
    EXPECT_FALSE(player->reachedMaxIsland);
    HProfileManager::Release();
    // With the profile gone the hook has to report no player, not a player with default values.
    EXPECT_FALSE(downloadServices().CurrentPlayer().has_value());
}

TEST_F(DownloadWiringTest, AFileThatKeepsFailingShowsTheNoticeWhoseConfirmTriesAgain) {
    Download();
    Advance(1.5);
    ASSERT_NE(SceneLoader::FindNode(kNotice), nullptr) << "the failing round shows the notice";
    EXPECT_NE(TextAt(std::string(kNotice) + "/Content").find(kVersion), std::string::npos);
    // Taken before the confirm, because the failing round has already asked for the file; only a
    // higher count proves a new request.
    const size_t asked = http->CountOf(kVersion);
    Advance(6.5);  // the countdown before the confirm button
    // Served before the tap, so that the retry is the first request to find the file.
    http->Serve(kVersion, "{}");
    ASSERT_TRUE(Input::Tap(std::string(kNotice) + "/OkButton")) << Input::LastMiss();
    Advance(1);
    EXPECT_GT(http->CountOf(kVersion), asked);
    // The failed round is not reported to the caller: the only result is the one after the retry.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], DownloadResult::Succeed);
    EXPECT_EQ(SceneLoader::FindNode(kNotice), nullptr);
}

TEST_F(DownloadWiringTest, AStoppedDownloadClosesItsNotice) {
    Download();
    Advance(1.5);
    ASSERT_NE(SceneLoader::FindNode(kNotice), nullptr);
    // Stopping counts as an end of its own: the caller gets Error, once, although the player never
    // answered the notice.
    DownloadManager::Release();
    Advance(1);
    EXPECT_EQ(SceneLoader::FindNode(kNotice), nullptr);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], DownloadResult::Error);
}

// Quitting while the download waits on its notice lets everything go in the release's order:
// nothing the download's end or its notice's closing reaches comes back half set up.
TEST_F(DownloadWiringTest, QuittingWhileTheNoticeWaitsReleasesEveryServiceOnce) {
    Download();
    Advance(1.5);
    ASSERT_NE(SceneLoader::FindNode(kNotice), nullptr);
    // Capture starts only now, so errors logged for the missing file stay out and the list holds
    // just what the release itself logs.
    testing::CapturedLog log;
    GameManager::Instance().ReleaseAll();
    EXPECT_EQ(log.errors, std::vector<std::string>{});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], DownloadResult::Error);
    // A callback that runs during the release could bring a released service back through
    // Instance(). HasInstance() shows that none was.
    EXPECT_FALSE(DownloadManager::HasInstance());
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_FALSE(HProfileManager::HasInstance());
}

}  // namespace
}  // namespace tolvaro
