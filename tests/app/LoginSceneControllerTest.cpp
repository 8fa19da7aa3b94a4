#include "app/LoginSceneController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "net/NetErrorCode.h"
#include "sdk/AlertDialog.h"
#include "sdk/AnalyticsService.h"
#include "sdk/InstallReferrer.h"
#include "sdk/NetworkStatus.h"
#include "sdk/SocialNetwork.h"
#include "social/FacebookManager.h"
#include "support/ClientTest.h"
#include "support/FakeHttp.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/PirateProgressBar.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using State = LoginSceneController::State;
using Key = LocalStorage::Key;
using testing::FakeNetConnection;

// The login scene as the running client starts it: its real services over a fake gate and
// connector, a fake content server and the sdk stand-ins.
class LoginSceneTest : public testing::ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        http = testing::FakeHttp::Install();
        // An empty scene. Loading it in place of the login scene is how tests get the controller
        // destroyed.
        SceneLoader::Register("Blank", [](Scene&) {});
    }
    void TearDown() override {
        sdk::NetworkStatus::Reset();
        sdk::AlertDialog::Instance().Reset();
        UIManager::DestroySelf();
        ResManager::Release();
        AudioManager::Release();
        FacebookManager::Release();
        LogManager::Release();
        LocaleManager::Release();
        SceneManager::Release();
        ClientTest::TearDown();
        // Comes last, so the tests that follow find an offline content server and not this
        // fixture's.
        testing::FakeHttp::InstallOffline();
    }
    // Looked up afresh each time, because loading another scene destroys the controller and a kept
    // pointer would dangle. Null once it is gone.
    static LoginSceneController* Controller() {
        return SceneLoader::FindComponent<LoginSceneController>(true);
    }
    // Loads the login scene and runs it past its half-second start-up to the gate query.
    void Boot() {
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Advance(1.0);
        // In a helper like this one a failed ASSERT leaves only the helper; the test that called
        // it runs on.
        ASSERT_NE(Controller(), nullptr);
        ASSERT_EQ(Controller()->state(), State::Connecting);
    }
    // The gate answers the newest connection with the connector and `loginFlag`.
    void GateAnswers(int loginFlag = 1) {
        // The query goes out only once the connection is up, hence BringUp before reading the
        // requests. When the answer leads straight to a login, network.Last() is the connector's
        // connection afterwards and no longer the gate's.
        FakeNetConnection& gate = network.Last();
        gate.BringUp();
        ASSERT_FALSE(gate.requests.empty());
        gate.Answer(
            gate.requests.back().id,
            Obj(R"({"code":0,"host":"127.0.0.1","port":4010,"minAppVersion":50,"loginFlag":)" +
                std::to_string(loginFlag) + "}"));
    }
    // The login the newest connection sent once it came up, as "udid token fbId appleId";
    // empty when it sent none.
    std::string SentLogin() {
        FakeNetConnection& connector = network.Last();
        // Looking has an effect: the login is sent when the connection comes up, so this call is
        // also what lets it go out. AnswerLogin relies on that having happened.
        connector.BringUp();
        const auto* login = connector.Last("connector.entryHandler.login");
        if (!login)
            return {};
        // A field that is absent, empty or not a string reads as "-". A guest login, which carries
        // the device id alone, thus reads as the udid followed by "- - -".
        auto field = [&](const char* key) {
            const auto* v = login->body.if_contains(key);
            return v && v->is_string() && !v->as_string().empty() ? std::string(v->as_string())
                                                                  : std::string("-");
        };
        return field("udid") + " " + field("fbToken") + " " + field("fbId") + " " +
               field("appleId");
    }
    // Boots, taps the guest button once the gate has answered and lets the login go out.
    void TapGuest() {
        Boot();
        GateAnswers();
        ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
        ASSERT_FALSE(SentLogin().empty());
    }
    void AnswerLogin(std::string_view reply) {
        FakeNetConnection& connector = network.Last();
        // Takes the newest login on the newest connection, so a retry is answered and not the
        // attempt before it.
        const auto* login = connector.Last("connector.entryHandler.login");
        ASSERT_NE(login, nullptr);
        connector.Answer(login->id, Obj(reply));
    }
    static NoticeController* Notice() { return SceneLoader::FindComponent<NoticeController>(); }
    // Waits out the notice's count-down and presses its button.
    void PressNotice() {
        // Just over the count-down's five seconds; the button is of no use before that.
        Advance(5.1);
        NoticeController* notice = Notice();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->onYesCallback);
        notice->onClickYes();
        // Gives whatever the button started a moment to run before the test looks.
        Advance(0.1);
    }
    static std::string Udid() { return GameManager::Instance().UDID(); }
    // The analytics events the stand-in received, oldest first.
    static std::vector<json::object> Events() {
        std::vector<json::object> events;
        for (const auto& call :
             sdk::AnalyticsService::Instance().Calls().CallsOf("analytics", "LogEvent"))
            events.push_back(call.args);
        return events;
    }
    // Gives an empty string when the parameter is missing or is not a string, so a comparison
    // fails plainly instead of throwing.
    static std::string Param(const json::object& event, const char* key) {
        const auto* params = event.at("params").if_object();
        const auto* v = params ? params->if_contains(key) : nullptr;
        return v && v->is_string() ? std::string(v->as_string()) : std::string();
    }

    std::shared_ptr<testing::FakeHttp> http;
};

TEST_F(LoginSceneTest, StartUpQueriesTheGateHalfASecondAfterTheSceneStarts) {
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    Step(0.02);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(GameManager::HasInstance());  // the app loader made it
    EXPECT_FALSE(Controller()->LoginNodeShown());
    EXPECT_FALSE(Controller()->progressBar()->node().activeSelf());
    // 0.02 + 0.45 is 0.47 seconds, just short of the half second, so nothing may have been
    // dialled. The next 0.2 passes it, and exactly one connection must exist.
    Advance(0.45);
    EXPECT_TRUE(network.made.empty());
    Advance(0.2);
    ASSERT_EQ(network.made.size(), 1u);
    EXPECT_EQ(network.Last().host, NetManager::Instance().GateHost());
    EXPECT_EQ(NetManager::Instance().settings().deviceId, Udid());  // the game manager's device
    EXPECT_EQ(Controller()->state(), State::Connecting);
    EXPECT_TRUE(Controller()->WatchdogRunning());
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back().at("name"), "app_start");
}

TEST_F(LoginSceneTest, StartedSceneCutsTheLogToErrorsUnlessALevelIsFixed) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "level fixed" : "no level fixed");
        // Fixed first, then a plain SetLevel: with Debug fixed, neither that call nor the scene's
        // own cut may change the level. Without it the level goes from Info to Error.
        Log::OverrideLevel(fixed ? std::optional(LogLevel::Debug) : std::nullopt);
        Log::SetLevel(LogLevel::Info);
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Step(0.02);
        ASSERT_NE(Controller(), nullptr);
        std::vector<std::string> lines;
        // Set only once the scene has started, so that its own lines are not counted. It refers to
        // the local `lines` and therefore has to be taken out again within the same round.
        Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
        Log::Info("Probe", "info");
        Log::Error("Probe", "error");
        Log::SetSink(nullptr);
        EXPECT_EQ(Log::Level(), fixed ? LogLevel::Debug : LogLevel::Error);
        // The info line passes only at the fixed Debug level, giving two lines; at Error the error
        // line is left alone.
        EXPECT_EQ(lines.size(), fixed ? 2u : 1u);
        EXPECT_EQ(lines.back(), "[Probe] error");
        // Removes this round's login scene, so the next one starts under its own log setting.
        SceneLoader::LoadScene("Blank");
        Step(0.02);
    }
}

TEST_F(LoginSceneTest, EachGateTimeoutRetryFlipsTheStoredHost) {
    Boot();
    for (bool alternate : {true, false}) {
        SCOPED_TRACE(alternate ? "to the alternate host" : "back to the normal host");
        // Bound before time moves on, because the retry makes a newer connection and Last() would
        // then mean that one.
        FakeNetConnection& timedOut = network.Last();
        Advance(LoginSceneController::LoginTimeoutDuration);
        EXPECT_EQ(Controller()->state(), State::ConnectTimeout);
        EXPECT_TRUE(timedOut.disconnected);
        ASSERT_NE(Notice(), nullptr);
        EXPECT_EQ(Notice()->contentStr,
                  NetErrorCode::getDescription(LoginSceneController::kTimeoutCode));
        EXPECT_FALSE(Controller()->WatchdogRunning());
        const size_t made = network.made.size();
        PressNotice();
        // The choice is kept in local storage and flips with every retry: the first goes to the
        // alternate host, the second back to the normal one.
        EXPECT_EQ(LocalStorage::GetBool(Key::UseAlternateHost), alternate);
        // One retry dials once; a watchdog still running from the attempt before would show up as
        // an extra connection.
        ASSERT_EQ(network.made.size(), made + 1);
        EXPECT_EQ(network.Last().host, alternate ? NetManager::Instance().GATE_ALTERNATE_HOST
                                                 : NetManager::Instance().settings().GATE_HOST);
        EXPECT_EQ(Controller()->state(), State::Connecting);
    }
    GateAnswers();  // an answer ends the watchdog
    EXPECT_FALSE(Controller()->WatchdogRunning());
}

TEST_F(LoginSceneTest, ASceneGoneBeforeItsNoticeOrSignInAnswersIsNotCalled) {
    Boot();
    Advance(LoginSceneController::LoginTimeoutDuration);
    ASSERT_EQ(Controller()->state(), State::ConnectTimeout);
    Advance(5.1);
    NoticeController* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // A copy of the callback, so it can still be called after the notice and its scene are
    // destroyed.
    auto press = notice->onYesCallback;  // held by the dialog, which cannot take it back
    ASSERT_TRUE(press);
    // The social sign-in answers on the next frame, after the scene has gone.
    Controller()->FacebookLogin();
    SceneLoader::LoadScene("Blank");
    Step(0.02);
    ASSERT_EQ(Controller(), nullptr);
    const size_t made = network.made.size();
    const bool alternate = LocalStorage::GetBool(Key::UseAlternateHost);
    press();
    // Longer than the watchdog's time, so a timer that had outlived the scene would have fired by
    // now and dialled again.
    Advance(LoginSceneController::LoginTimeoutDuration + 1);
    EXPECT_EQ(network.made.size(), made);  // no retry from a scene that is gone
    EXPECT_EQ(LocalStorage::GetBool(Key::UseAlternateHost), alternate);
    // A handler the destroyed controller had left behind would run here; the unchanged count shows
    // that none acts.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnConnectServer);
    EXPECT_EQ(network.made.size(), made);
}

TEST_F(LoginSceneTest, NoNetworkShowsItsNoticeAndItsButtonTriesAgain) {
    // Set before the scene loads, because start-up looks at the network before it dials. Boot() is
    // no use here, as it expects the scene to reach Connecting.
    sdk::NetworkStatus::SetReachability(sdk::NetworkReachability::NotReachable);
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    Advance(1.0);
    EXPECT_EQ(Controller()->state(), State::NoNetwork);
    EXPECT_TRUE(network.made.empty());  // no gate query without a network
    EXPECT_FALSE(Controller()->WatchdogRunning());
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->contentStr,
              NetErrorCode::getDescription(LoginSceneController::kNoNetworkCode));

    // The network has to be back before the press, or the retry would end in the same notice.
    sdk::NetworkStatus::SetReachability(sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
    PressNotice();
    EXPECT_EQ(Controller()->state(), State::Connecting);
    EXPECT_EQ(network.made.size(), 1u);
}

TEST_F(LoginSceneTest, LoginChoiceAfterTheGateAnswers) {
    struct Case {
        const char* name;
        std::string token, fbId, appleId;
        int flag;
        bool bindOver;
        std::string expected;  // "buttons", "social sign-in" or the login sent
    };
    // Holds the device id's place in the table. It is filled in after the boot, when the game
    // manager made by the scene can be asked.
    const std::string udidMark = "<udid>";
    // A cached token logs in at once, and a finished binding adds the device id to it. With a
    // social id but no token the gate's flag decides: 1 sends the id alone, 0 asks for a social
    // sign-in first. A platform account is sent by its id, and with nothing cached the player gets
    // the buttons.
    const Case cases[] = {
        {"cached token", "tok", "fb1", "", 0, false, "- tok fb1 -"},
        {"flag 1 with social id", "", "fb1", "", 1, false, "- - fb1 -"},
        {"token after a binding", "tok", "fb1", "", 0, true, "<udid> tok fb1 -"},
        {"flag 0 with social id", "", "fb1", "", 0, false, "social sign-in"},
        {"platform account", "", "", "apple9", 1, false, "- - - apple9"},
        {"nothing cached", "", "", "", 1, false, "buttons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from empty storage and sets only the keys it names; an empty column
        // leaves its key absent and does not store an empty string.
        LocalStorage::DeleteAll();
        if (!c.token.empty())
            LocalStorage::SetString(Key::fbToken, c.token);
        if (!c.fbId.empty())
            LocalStorage::SetString(Key::fbId, c.fbId);
        if (!c.appleId.empty())
            LocalStorage::SetString(Key::appleId, c.appleId);
        if (c.bindOver)
            LocalStorage::SetBool(Key::BindFBOver, true);
        Boot();
        // Counted after the gate's connection and before its answer, so one more can only be the
        // connector's.
        const size_t made = network.made.size();
        GateAnswers(c.flag);
        std::string expected = c.expected;
        if (auto at = expected.find(udidMark); at != std::string::npos)
            expected.replace(at, udidMark.size(), Udid());
        if (expected == "buttons" || expected == "social sign-in") {
            EXPECT_EQ(network.made.size(), made);  // nothing is sent until the player acts
            EXPECT_EQ(Controller()->state(),
                      expected == "buttons" ? State::WaitingForPlayer : State::SocialSignIn);
            EXPECT_EQ(Controller()->LoginNodeShown(), expected == "buttons");
        } else {
            ASSERT_EQ(network.made.size(), made + 1);
            EXPECT_EQ(SentLogin(), expected);
            EXPECT_EQ(Controller()->state(), State::LoggingIn);
        }
        EXPECT_FALSE(LocalStorage::HasKey(Key::BindFBOver));  // used once
        SceneLoader::LoadScene("Blank");                      // tear the login scene down
        Step(0.02);
        // Drops this row's connection and gate answer, so that the next boot has to query the gate
        // anew.
        NetManager::DestroySelf();
    }
}

TEST_F(LoginSceneTest, GuestButtonLogsInAndTheLoginTimeoutRetriesTheSameLogin) {
    Boot();
    GateAnswers();
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    const std::string login = Udid() + " - - -";
    EXPECT_EQ(SentLogin(), login);
    EXPECT_EQ(LoginManager::Instance().loginType, "guest");
    EXPECT_FALSE(Controller()->LoginNodeShown());
    // Kept from before the timeout, to check that the connection given up on was closed and not
    // just replaced.
    FakeNetConnection& first = network.Last();
    Advance(LoginSceneController::LoginTimeoutDuration);
    EXPECT_EQ(Controller()->state(), State::LoginTimeout);
    EXPECT_TRUE(first.disconnected);
    const size_t made = network.made.size();
    PressNotice();
    // One new connection, and it carries the login: the retry goes straight to the connector
    // without asking the gate again, and without the player choosing again.
    ASSERT_EQ(network.made.size(), made + 1);
    EXPECT_EQ(SentLogin(), login);
    EXPECT_EQ(Controller()->state(), State::LoggingIn);
}

TEST_F(LoginSceneTest, RefusedSocialTokenSignsInAgainAndLogsInWithTheNewToken) {
    LocalStorage::SetString(Key::fbToken, "old");
    LocalStorage::SetString(Key::fbId, "fb1");
    Boot();
    GateAnswers(0);
    ASSERT_EQ(SentLogin(), "- old fb1 -");
    sdk::SocialNetwork::LoginResult signedIn;
    signedIn.loggedIn = true;
    signedIn.token = "new";
    signedIn.userId = "fb1";
    signedIn.profile = sdk::SocialNetwork::Profile{"Ann", "Ann Lee"};
    sdk::SocialNetwork::Instance().QueueLogin(signedIn);
    // The code comes as a string here and as a number in the second refusal below; both have to be
    // read as 310.
    AnswerLogin(R"({"type":"S2CLogin","errorCode":"310"})");
    EXPECT_EQ(Controller()->state(), State::SocialSignIn);
    EXPECT_EQ(Notice(), nullptr);  // a refused token shows no notice
    Step(0.02);                    // the sign-in answers on the next frame
    // Unlike the login with the cached token, the one after a new sign-in carries the device id
    // too.
    EXPECT_EQ(SentLogin(), Udid() + " new fb1 -");
    EXPECT_EQ(LocalStorage::GetString(Key::fbToken), "new");

    // The second round refuses the new token as well, but now the player cancels the sign-in. That
    // must lead back to the buttons and report the failure, not start another sign-in.
    sdk::SocialNetwork::LoginResult cancelled;
    cancelled.cancelled = true;
    sdk::SocialNetwork::Instance().QueueLogin(cancelled);
    AnswerLogin(R"({"type":"S2CLogin","errorCode":310})");
    Step(0.02);
    EXPECT_TRUE(Controller()->LoginNodeShown());
    ASSERT_FALSE(Events().empty());
    // Copied, because Events() returns a temporary and a reference to its last entry would dangle
    // after this statement.
    const json::object failed = Events().back();
    EXPECT_EQ(failed.at("name"), "login_fail");
    EXPECT_EQ(Param(failed, "login_type"), "facebook");
    EXPECT_EQ(Param(failed, "failure_reason"), "Cancelled");
}

TEST_F(LoginSceneTest, OtherRefusalsShowTheButtonsAgain) {
    TapGuest();
    const size_t made = network.made.size();
    // A code other than 310 starts no sign-in and no new connection; the player has to choose
    // again.
    AnswerLogin(R"({"type":"S2CLogin","errorCode":1001})");
    Step(0.02);
    EXPECT_EQ(network.made.size(), made);
    EXPECT_TRUE(Controller()->LoginNodeShown());
    EXPECT_EQ(Controller()->state(), State::WaitingForPlayer);
    EXPECT_FALSE(Controller()->WatchdogRunning());
}

TEST_F(LoginSceneTest, ConsentWhenAskedThenTheDownloadAndItsRetry) {
    TapGuest();
    // The geo entry with eu set to 1 is what brings up the consent: the next test sends the same
    // reply without it and goes straight to the download.
    AnswerLogin(R"({"type":"S2CLogin","serverTime":1767225600000,"newUser":1,
        "profile":{"_id":"p1","geo":{"eu":1},"spinCount":100,"island":{"id":5,"name":"isle5"}}})");
    EXPECT_EQ(Controller()->state(), State::Consent);
    EXPECT_FALSE(Controller()->WatchdogRunning());
    auto& dialog = sdk::AlertDialog::Instance();
    ASSERT_TRUE(dialog.Showing());
    EXPECT_EQ(dialog.Showing()->title, "Accept Privacy Policy");
    EXPECT_EQ(dialog.Showing()->message,
              "By tapping \"I Agree\", you agree to the Privacy Policy.");
    EXPECT_EQ(http->CountOf("Version/project.version"), 0u);  // nothing before the consent

    // The press alone changes nothing yet; the state is read only after the frame that delivers
    // the answer.
    ASSERT_TRUE(dialog.Press(sdk::AlertDialog::BUTTON_POSITIVE));
    Step(0.02);  // the dialog answers on the next frame
    EXPECT_EQ(Controller()->state(), State::Downloading);
    PirateProgressBar* bar = Controller()->progressBar();
    EXPECT_TRUE(bar->node().activeSelf());
    EXPECT_TRUE(bar->isBegin());
    // The content server has nothing: the download ends in its notice, whose button starts it
    // from the start again.
    for (int frame = 0; frame < 400 && !Notice(); ++frame)
        Step(0.25);
    ASSERT_NE(Notice(), nullptr);
    // The project version is the first file the download asks for, so a rising count after the
    // press shows that it starts over and does not resume half-way.
    const size_t asked = http->CountOf("Version/project.version");
    EXPECT_GT(asked, 0u);
    PressNotice();
    EXPECT_EQ(Controller()->state(), State::Downloading);
    EXPECT_GT(http->CountOf("Version/project.version"), asked);
}

TEST_F(LoginSceneTest, NoConsentToAskGoesStraightToDownloading) {
    TapGuest();
    // Without geo there is no consent to ask for, and the download begins while the reply is being
    // handled, with no frame in between.
    AnswerLogin(R"({"type":"S2CLogin","serverTime":1767225600000,"newUser":1,
        "profile":{"_id":"p1","spinCount":100,"island":{"id":5,"name":"isle5"}}})");
    EXPECT_FALSE(sdk::AlertDialog::Instance().Showing());
    EXPECT_EQ(Controller()->state(), State::Downloading);
}

TEST_F(LoginSceneTest, GameSceneActivatesAtNinetyPercentAndTheLoginSceneGoes) {
    Boot();
    // Called directly, which skips the login and the download; only the change of scenes is tested
    // here.
    Controller()->LoadGameScene();
    EXPECT_EQ(Controller()->state(), State::LoadingGameScene);
    // At most 20 frames of 0.02 seconds. The loop also ends when the controller disappears, which
    // is the sign that the game scene has taken over.
    for (int frame = 0; frame < 20 && Controller(); ++frame)
        Step(0.02);
    EXPECT_EQ(Controller(), nullptr);
    ASSERT_NE(SceneLoader::GetSceneByName(ClientScenes::kGameScene), nullptr);
    // A listener left behind would point into the destroyed login scene and be called at the next
    // login.
    EXPECT_EQ(EventManager::Instance().ListenerCount(EventManager::Keys::OnLoginSuccess), 0u);
    ASSERT_TRUE(SceneManager::HasInstance());
    ASSERT_NE(SceneManager::Instance().GetCurrScene(), nullptr);
    EXPECT_EQ(SceneManager::Instance().GetCurrScene()->Type(), SceneType::Player);
    EXPECT_EQ(AudioManager::Instance().musicName(), "bgm_island");
}

TEST_F(LoginSceneTest, ReferrerIdsAreExactKeyValuePairs) {
    struct Case {
        std::string referrer;
        std::string uid, fbId;
    };
    // The order counts: uid has to come first, so "fbid=456&uid=123" gives nothing, while "uid=7"
    // alone gives a uid and no fbId. Longer names that merely contain uid or fbid do not match,
    // and in "uid=1&fbid=2&uid=3" the third pair is ignored.
    for (const Case& c : {Case{"uid=123&fbid=456", "123", "456"}, Case{"fbid=456&uid=123", "", ""},
                          Case{"fbuid=9&myfbid=4", "", ""}, Case{"uid=7", "7", ""},
                          Case{"uid=1&fbid=2&uid=3", "1", "2"}}) {
        SCOPED_TRACE(c.referrer);
        // Set before the scene loads, because the scene asks as it starts. The first frame starts
        // it; the answer is in after the second.
        sdk::InstallReferrer::Instance().SetAnswer({true, c.referrer, "", 0});
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        Step(0.02);
        Step(0.02);
        EXPECT_EQ(Controller()->oldAppUid(), c.uid);
        EXPECT_EQ(Controller()->oldAppFbId(), c.fbId);
    }
    // Each login scene asks once; a failed answer is not read.
    EXPECT_EQ(sdk::InstallReferrer::Instance().Calls().Calls().size(), 5u);
    // The failed answer still carries "uid=5", so an empty uid below shows that the failure flag
    // is looked at before the text.
    sdk::InstallReferrer::Instance().SetAnswer({false, "uid=5", "unavailable", 3});
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    Step(0.02);
    Step(0.02);
    EXPECT_EQ(Controller()->oldAppUid(), "");
}

TEST_F(LoginSceneTest, TheOldAppsIdsGoOutWithTheLogin) {
    sdk::InstallReferrer::Instance().SetAnswer({true, "uid=123&fbid=456", "", 0});
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    Step(0.02);
    Advance(1.0);
    GateAnswers();
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    // Called mainly to bring the connection up so the login goes out. Its text leaves out the old
    // ids, so these are read from the message body below.
    ASSERT_FALSE(SentLogin().empty());
    const auto& body = network.Last().Last("connector.entryHandler.login")->body;
    EXPECT_EQ(body.at("oldUid"), "123");
    EXPECT_EQ(body.at("oldFbId"), "456");
}

TEST_F(LoginSceneTest, DebugButtonSitsInItsGridCell) {
    Boot();
    Node* button = SceneLoader::FindNode("UIRoot/DebugRoot/Button");
    ASSERT_NE(button, nullptr);
    // The expected place is worked out from the current screen size, so the test holds at any
    // resolution. On a screen of 1000 by 500 it would be x = 100 + 64 = 164 and y = 200 + 40 =
    // 240.
    const Vector2 screen = UIManager::UIScreenSize();
    EXPECT_FLOAT_EQ(button->transform().position.x, 0.1f * screen.x + 64);
    EXPECT_FLOAT_EQ(button->transform().position.y, 0.4f * screen.y + 40);
}

}  // namespace
}  // namespace tolvaro
