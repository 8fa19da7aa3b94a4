/*
 * Runs the login scene from start-up to the game scene with its outside services replaced by
 * stubs. The stubs write what they were asked into "calls" and "notices", and those for sign-in,
 * consent, download and island loading keep the callback so that a test decides when and how it
 * answers. Gate and login results arrive as events through EventManager. The usual order is Boot,
 * GateAnswers, a login, a login result event, then download and island. Time passes only through
 * Step and Advance, so timeouts are exact and need no real waiting.
 */
#include "core/app/LoginSceneController.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "core/app/ClientScenes.h"
#include "core/app/GameManager.h"
#include "core/app/SceneManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "net/LoginManager.h"
#include "social/FacebookManager.h"
#include "support/EngineTest.h"
#include "support/HeldAnalytics.h"
#include "ui/AudioManager.h"
#include "ui/PirateProgressBar.h"

namespace tolvaro {
namespace {

using Trace = std::vector<std::string>;
using State = LoginSceneController::State;
using Key = LocalStorage::Key;

// Keeps the stubs, their recorded calls and the held callbacks. The stubs capture this fixture, so
// they must not outlive it.
class LoginSceneTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Singletons and stored keys left by an earlier test could change which login is chosen,
        // so both are cleared before a scene is registered or loaded.
        ReleaseServices();
        LocalStorage::DeleteAll();
        ClientScenes::RegisterAll();
        // An empty scene to switch to when a test needs the login scene torn down.
        SceneLoader::Register("Blank", [](Scene&) {});
        auto& s = LoginSceneController::services();
        // The services live in a static object. Resetting it first leaves no stub of another test
        // behind for a service not set below.
        s = {};
        s.networkReachable = [this] { return reachable; };
        // Records the text with its countdown and keeps the button handler for PressNotice. The
        // returned function is what the controller calls to close the notice, and that shows up in
        // "calls".
        s.showNotice = [this](const std::string& text, int countdown,
                              std::function<void()> onButton) {
            notices.push_back(text + " after " + std::to_string(countdown) + "s");
            noticeButton = std::move(onButton);
            return std::function<void()>([this] { calls.push_back("notice closed"); });
        };
        s.errorText = [](int code) { return "text" + std::to_string(code); };
        s.localize = [](const std::string& key) { return "[" + key + "]"; };
        s.installReferrer = [this](auto onAnswer) { referrer = std::move(onAnswer); };
        // Game manager and Facebook set-up succeed on the spot, so start-up waits for scene time
        // alone.
        s.gameManagerInit = [](std::function<void()> onInitOk) { onInitOk(); };
        s.initFacebookSDK = [](std::function<void(int)> done) { done(FacebookManager::SUCCESS); };
        s.connectToGate = [this] { calls.push_back("connect"); };
        s.disconnect = [this] { calls.push_back("disconnect"); };
        s.loginFlag = [this] { return loginFlag; };
        // Writes the login arguments into one string, which lets a test compare the whole choice
        // at once. The last two arguments are not recorded.
        s.login = [this](const std::string& udid, const std::string& token, const std::string& fbId,
                         const std::string& appleId, const std::string& oldUid,
                         const std::string& oldFbId, const std::string&, const std::string&) {
            calls.push_back("login udid=" + udid + " token=" + token + " fbId=" + fbId +
                            " appleId=" + appleId + " old=" + oldUid + "/" + oldFbId);
        };
        s.facebookLogin = [this](auto callback) {
            calls.push_back("social sign-in");
            facebookDone = std::move(callback);
        };
        s.showPrivacy = [this](const std::string& title, const std::string& message,
                               const std::string& link, const std::string& agree,
                               const std::string&, std::function<void()> onAgree) {
            calls.push_back("privacy: " + title + " | " + message + " | " + link + " | " + agree);
            privacyAgree = std::move(onAgree);
        };
        // Nothing is downloaded: the end and progress callbacks are kept, and a test calls them to
        // play success, failure or a percentage.
        s.downloadAll = [this](auto onEnd, auto onProgress) {
            calls.push_back("download");
            downloadEnd = std::move(onEnd);
            downloadProgress = std::move(onProgress);
        };
        s.joinActivity = [this] { calls.push_back("join"); };
        s.loadIslandAndSlot = [this](std::function<void(bool)> done) {
            calls.push_back("island");
            islandDone = std::move(done);
        };
    }
    void TearDown() override {
        // The stubs go first, since they point into this fixture and the releases that follow
        // could otherwise still reach them.
        LoginSceneController::services() = {};
        GameManager::DestroySelf();
        ReleaseServices();
        EngineTest::TearDown();
    }
    static void ReleaseServices() {
        SceneManager::Release();
        AudioManager::Release();
        LoginManager::Release();
        FacebookManager::Release();
        LogManager::Release();
        EventManager::Release();
    }
    LoginSceneController* Controller() {
        // Gives null once the login scene is gone, which the test of the full path uses to see
        // that the switch has happened.
        return SceneLoader::FindComponent<LoginSceneController>(true);
    }
    // Loads the login scene and lets it start up to the gate connection.
    void Boot() {
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Step(0.02);
        ASSERT_NE(Controller(), nullptr);
        EXPECT_EQ(Controller()->state(), State::Starting);
        // Start-up holds the connection back for half a second, so this is enough to reach it.
        Advance(0.5);
        ASSERT_EQ(Controller()->state(), State::Connecting);
        // Drops the "connect" of the start-up, so tests see only what they cause themselves.
        calls.clear();
    }
    void GateAnswers() {
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnConnectServer);
    }
    void PressNotice() {
        ASSERT_TRUE(noticeButton);
        // The handler is moved out and the member cleared before the call, because the handler may
        // show another notice and store a new button. Clearing afterwards would wipe that one.
        auto button = std::move(noticeButton);
        noticeButton = nullptr;
        button();
    }
    std::string Udid() { return GameManager::Instance().UDID; }

    // Both values are read when the controller asks, so a test can change them between steps.
    bool reachable = true;
    int loginFlag = 0;
    Trace calls, notices;
    std::function<void()> noticeButton, privacyAgree;
    std::function<void(const LoginSceneController::ReferrerAnswer&)> referrer;
    std::function<void(int, const std::string&, const std::string&, const std::string&,
                       const std::string&)>
        facebookDone;
    std::function<void(bool, const std::string&)> downloadEnd;
    std::function<void(float)> downloadProgress;
    std::function<void(bool)> islandDone;
};

TEST_F(LoginSceneTest, StartUpConnectsHalfASecondAfterTheSceneStarts) {
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    Step(0.02);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(GameManager::HasInstance());  // the app loader made it
    EXPECT_FALSE(Controller()->LoginNodeShown());
    EXPECT_FALSE(Controller()->progressBar()->node().activeSelf());
    // With the first step this makes 0.47 seconds, just short of the delay. The next 0.1 carries
    // it past 0.5.
    Advance(0.45);
    EXPECT_TRUE(calls.empty());
    Advance(0.1);
    EXPECT_EQ(calls, Trace{"connect"});
    EXPECT_EQ(Controller()->state(), State::Connecting);
    EXPECT_TRUE(Controller()->WatchdogRunning());
    EXPECT_EQ(testing::HeldAnalyticsNames().front(), "app_start");
}

TEST_F(LoginSceneTest, StartedSceneCutsTheLogToErrorsUnlessALevelIsFixed) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "level fixed" : "no level fixed");
        // The override stands for a level fixed from outside, which must win over both the Info
        // set here and the cut to Error made by the scene.
        Log::OverrideLevel(fixed ? std::optional(LogLevel::Debug) : std::nullopt);
        Log::SetLevel(LogLevel::Info);
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Step(0.02);
        ASSERT_NE(Controller(), nullptr);
        std::vector<std::string> lines;
        // The sink refers to the local "lines", so it is removed again before that vector goes out
        // of scope.
        Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
        Log::Info("Probe", "info");
        Log::Error("Probe", "error");
        Log::SetSink(nullptr);
        EXPECT_EQ(Log::Level(), fixed ? LogLevel::Debug : LogLevel::Error);
        // With Debug fixed both probes pass; otherwise the info line is filtered out and the error
        // alone arrives.
        EXPECT_EQ(lines.size(), fixed ? 2u : 1u);
        EXPECT_EQ(lines.back(), "[Probe] error");
        // Tears the scene down so that the next round starts a new controller, which has to set
        // the level again.
        SceneLoader::LoadScene("Blank");
        Step(0.02);
    }
}

TEST_F(LoginSceneTest, EachGateTimeoutRetryFlipsTheStoredHost) {
    Boot();
    // Two rounds show a toggle: the first retry stores true, the second puts it back to false.
    for (bool expected : {true, false}) {
        // The small margin carries the clock past the limit, so the check does not depend on
        // landing on it exactly.
        Advance(LoginSceneController::LoginTimeoutDuration + 0.05);
        EXPECT_EQ(Controller()->state(), State::ConnectTimeout);
        EXPECT_EQ(calls, Trace{"disconnect"});
        // The stub builds the text from the code, so "text-200" means that code -200 was looked
        // up.
        EXPECT_EQ(notices.back(), "text-200 after 5s");
        EXPECT_FALSE(Controller()->WatchdogRunning());
        calls.clear();
        PressNotice();
        EXPECT_EQ(LocalStorage::GetBool(Key::UseAlternateHost), expected);
        EXPECT_EQ(calls, Trace{"connect"});
        EXPECT_EQ(Controller()->state(), State::Connecting);
        calls.clear();
    }
    ASSERT_TRUE(LocalStorage::Save());
    GateAnswers();  // a late answer ends the watchdog
    EXPECT_FALSE(Controller()->WatchdogRunning());
}

TEST_F(LoginSceneTest, NoNetworkShowsItsNoticeWithoutAWatchdog) {
    reachable = false;
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    Advance(0.6);
    EXPECT_EQ(Controller()->state(), State::NoNetwork);
    EXPECT_EQ(notices, Trace{"text90003 after 5s"});
    EXPECT_FALSE(Controller()->WatchdogRunning());
    // The network is tested before connecting, so neither a connect nor a disconnect is recorded.
    EXPECT_TRUE(calls.empty());
    reachable = true;
    // The button runs the network test again, which now passes, and the connection goes ahead.
    PressNotice();
    EXPECT_EQ(calls, Trace{"connect"});
}

TEST_F(LoginSceneTest, LoginChoiceAfterTheGateAnswers) {
    struct Case {
        const char* name;
        std::string token, fbId, appleId;
        int flag;
        bool bindOver;
        std::string expected;  // "buttons", "social sign-in" or the login call
    };
    // The device id is known only once the game manager exists, after Boot. The table holds this
    // mark and the loop puts the real id in its place.
    const std::string udidMark = "<udid>";
    // A cached token logs in without the device id, but right after a binding the id goes along.
    // With a social id and no token the flag decides: 1 logs in directly, 0 asks for a social
    // sign-in. A platform account logs in by its own id, and with nothing cached the buttons are
    // shown.
    const Case cases[] = {
        {"cached token", "tok", "fb1", "", 0, false,
         "login udid= token=tok fbId=fb1 appleId= old=/"},
        {"flag 1 with social id", "", "fb1", "", 1, false,
         "login udid= token= fbId=fb1 appleId= old=/"},
        {"token after a binding", "tok", "fb1", "", 0, true,
         "login udid=<udid> token=tok fbId=fb1 appleId= old=/"},
        {"flag 0 with social id", "", "fb1", "", 0, false, "social sign-in"},
        {"platform account", "", "", "apple9", 1, false,
         "login udid= token= fbId= appleId=apple9 old=/"},
        {"nothing cached", "", "", "", 1, false, "buttons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::DeleteAll();
        if (!c.token.empty())
            LocalStorage::SetString(Key::fbToken, c.token);
        if (!c.fbId.empty())
            LocalStorage::SetString(Key::fbId, c.fbId);
        if (!c.appleId.empty())
            LocalStorage::SetString(Key::appleId, c.appleId);
        if (c.bindOver)
            LocalStorage::SetBool(Key::BindFBOver, true);
        // Set before Boot so that the stub already gives this case's answer when the controller
        // asks.
        loginFlag = c.flag;
        Boot();
        GateAnswers();
        std::string expected = c.expected;
        if (auto at = expected.find(udidMark); at != std::string::npos)
            expected.replace(at, udidMark.size(), Udid());
        if (expected == "buttons") {
            EXPECT_TRUE(calls.empty());  // nothing is sent until a click
            EXPECT_TRUE(Controller()->LoginNodeShown());
            EXPECT_EQ(Controller()->state(), State::WaitingForPlayer);
        } else {
            EXPECT_EQ(calls, Trace{expected});
        }
        EXPECT_FALSE(LocalStorage::HasKey(Key::BindFBOver));  // used once
        SceneLoader::LoadScene("Blank");                      // tear the login scene down
        Step(0.02);
        calls.clear();
    }
}

TEST_F(LoginSceneTest, GuestButtonLogsInAndTheLoginTimeoutRetriesTheSameLogin) {
    Boot();
    GateAnswers();
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    // A guest is known by the device id alone; the other fields stay empty.
    const std::string login = "login udid=" + Udid() + " token= fbId= appleId= old=/";
    EXPECT_EQ(calls, Trace{login});
    EXPECT_EQ(LoginManager::Instance().loginType, "guest");
    EXPECT_FALSE(Controller()->LoginNodeShown());
    calls.clear();
    // The watchdog covers the login as it does the connection, with the same duration but a state
    // of its own.
    Advance(LoginSceneController::LoginTimeoutDuration + 0.05);
    EXPECT_EQ(Controller()->state(), State::LoginTimeout);
    EXPECT_EQ(calls, Trace{"disconnect"});
    calls.clear();
    PressNotice();
    // The retry repeats the login with the same arguments and does not go back to the buttons.
    EXPECT_EQ(calls, Trace{login});
}

TEST_F(LoginSceneTest, RefusedSocialTokenGoesStraightToSocialSignInAgain) {
    Boot();
    GateAnswers();
    // The second round shows that a repeated refusal is handled like the first and does not fall
    // back to the buttons.
    for (int round = 0; round < 2; ++round) {
        calls.clear();
        loginFailParam fail;
        // This code leads back to the social sign-in, in contrast to 1001 below, which makes no
        // call and leaves the buttons up.
        fail.errorCode = 310;
        fail.content = "refused";
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnLoginFailed, &fail);
        EXPECT_EQ(calls, Trace{"social sign-in"});
        EXPECT_EQ(Controller()->state(), State::SocialSignIn);
    }
    // A cancelled sign-in ends the cycle: the buttons return and the reason is logged with the
    // login type.
    facebookDone(FacebookManager::ERROR, "Cancelled", "", "", "");
    EXPECT_TRUE(Controller()->LoginNodeShown());
    EXPECT_EQ(testing::LastHeldAnalytics().event_name, "login_fail");
    EXPECT_EQ(testing::LastHeldAnalytics().logEvent.Text("login_type"), "facebook");
    EXPECT_EQ(testing::LastHeldAnalytics().logEvent.Text("failure_reason"), "Cancelled");

    loginFailParam other;
    other.errorCode = 1001;
    calls.clear();
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnLoginFailed, &other);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Controller()->LoginNodeShown());
}

TEST_F(LoginSceneTest, ConsentWhenAskedThenDownloadIslandAndGameScene) {
    Boot();
    GateAnswers();
    // Called directly because the button itself is covered by the guest test.
    Controller()->GuestLogin();
    calls.clear();
    loginSuccessParam success;
    success.showPrivacy = true;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnLoginSuccess, &success);
    EXPECT_EQ(calls, Trace{"privacy: Accept Privacy Policy | By tapping \"I Agree\", you agree to "
                           "the Privacy Policy. | Privacy Policy | I Agree"});
    EXPECT_EQ(Controller()->state(), State::Consent);
    // Reading the consent text may take any time, so no timeout may run while it is open.
    EXPECT_FALSE(Controller()->WatchdogRunning());
    calls.clear();
    privacyAgree();
    EXPECT_EQ(calls, Trace{"download"});
    PirateProgressBar* bar = Controller()->progressBar();
    EXPECT_TRUE(bar->node().activeSelf());
    EXPECT_TRUE(bar->isBegin());
    downloadProgress(0.5f);
    EXPECT_EQ(bar->percentText(), "50%");

    calls.clear();
    downloadEnd(false, "disk full");
    EXPECT_EQ(notices.back(), "disk full after 5s");
    // A failed download shows its own error text, and the button starts the download over.
    PressNotice();
    EXPECT_EQ(calls, Trace{"download"});  // from the start again

    calls.clear();
    downloadEnd(true, "");
    EXPECT_FALSE(bar->isBegin());
    EXPECT_EQ(bar->fill(), 1.0f);
    // The activities are joined before the island is loaded, and neither starts until the download
    // has succeeded.
    EXPECT_EQ(calls, (Trace{"join", "island"}));
    islandDone(true);
    EXPECT_EQ(Controller()->state(), State::LoadingGameScene);

    // The game scene activates once its background load reaches 0.9; the login scene goes.
    for (int frame = 0; frame < 20 && Controller(); ++frame)
        Step(0.02);
    EXPECT_EQ(Controller(), nullptr);
    ASSERT_NE(SceneLoader::GetSceneByName(ClientScenes::kGameScene), nullptr);
    // The controller must take its listeners off when it goes, or a later login event would call
    // into a destroyed object.
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventManager::Keys::OnLoginSuccess), 0u);
    ASSERT_TRUE(SceneManager::HasInstance());
    ASSERT_NE(SceneManager::Instance().GetCurrScene(), nullptr);
    EXPECT_EQ(SceneManager::Instance().GetCurrScene()->Type(), SceneType::Player);
    EXPECT_EQ(AudioManager::Instance().musicName(), "bgm_island");
}

TEST_F(LoginSceneTest, NoConsentToAskGoesStraightToDownloading) {
    // The gate does not answer here: the success event alone is enough to move on. The parameter
    // is left at its default, which asks for no consent.
    Boot();
    calls.clear();
    loginSuccessParam success;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnLoginSuccess, &success);
    EXPECT_EQ(calls, Trace{"download"});
}

TEST_F(LoginSceneTest, ReferrerIdsAreExactKeyValuePairs) {
    struct Case {
        std::string referrer;
        std::string uid, fbId;
    };
    // The pairs must match from the start, so "fbid" before "uid" gives nothing, and "fbuid" or
    // "myfbid" do not pass for the shorter keys. "uid" alone is accepted. When "uid" comes twice,
    // the first value stays.
    for (const Case& c : {Case{"uid=123&fbid=456", "123", "456"}, Case{"fbid=456&uid=123", "", ""},
                          Case{"fbuid=9&myfbid=4", "", ""}, Case{"uid=7", "7", ""},
                          Case{"uid=1&fbid=2&uid=3", "1", "2"}}) {
        SCOPED_TRACE(c.referrer);
        // Each case loads the scene again, so the answer goes to the callback of that load.
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Step(0.02);
        ASSERT_TRUE(referrer);
        referrer({true, c.referrer, "", 0});
        EXPECT_EQ(Controller()->oldAppUid(), c.uid);
        EXPECT_EQ(Controller()->oldAppFbId(), c.fbId);
    }
    // The last case left uid 1, so a failure that was parsed all the same would show as 5.
    referrer({false, "uid=5", "unavailable", 3});  // failures change nothing
    EXPECT_EQ(Controller()->oldAppUid(), "1");
}

}  // namespace
}  // namespace tolvaro
