/*
 * Takes the player from the first screen to the game scene as a chain of asynchronous steps, each
 * started by the callback or event of the one before: start the game manager, set up the social
 * SDK, connect to the gate, choose a sign-in, log in, ask for consent if the reply wants it,
 * download, load the island and activate the game scene. Connecting and logging in share one timer
 * and one retry notice, so only one wait runs at a time. Callbacks that may come back late go
 * through the guard, which is disconnected when the scene is destroyed.
 */
#include "app/LoginSceneController.h"

#include <string_view>

#include "app/GameManager.h"
#include "core/AdjustManager.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/Util.h"
#include "data/DownloadManager.h"
#include "data/TableManager.h"
#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "sdk/InstallReferrer.h"
#include "sdk/NetworkStatus.h"
#include "social/FacebookManager.h"
#include "ui/NoticeController.h"
#include "ui/PirateProgressBar.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "LoginSceneController";
using Key = LocalStorage::Key;
using Keys = EventManager::Keys;

// The value of a "key=value" piece when its key is exactly `key`; empty otherwise.
std::string ValueOf(std::string_view piece, std::string_view key) {
    // Only the first equals sign splits the piece: for the key uid, "uid=a=b" gives "a=b", while
    // "uid2=a" and a bare "uid" give an empty string.
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos || piece.substr(0, eq) != key)
        return {};
    return std::string(piece.substr(eq + 1));
}

// The gate the connection went to, for the networking record; empty before the net manager.
std::string GateHost() {
    return NetManager::HasInstance() ? NetManager::Instance().GateHost() : std::string();
}

}  // namespace

const char* LoginSceneController::StateName(State state) {
    switch (state) {
        case State::Starting:
            return "Starting";
        case State::Initialising:
            return "Initialising";
        case State::Connecting:
            return "Connecting";
        case State::NoNetwork:
            return "No network";
        case State::ConnectTimeout:
            return "Connect time-out";
        case State::Choosing:
            return "Choosing";
        case State::WaitingForPlayer:
            return "Waiting for the player";
        case State::SocialSignIn:
            return "Social sign-in";
        case State::LoggingIn:
            return "Logging in";
        case State::LoginTimeout:
            return "Login time-out";
        case State::Consent:
            return "Consent";
        case State::Downloading:
            return "Downloading";
        case State::LoadingIsland:
            return "Loading the island";
        case State::LoadingGameScene:
            return "Loading the game scene";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new state lacks its text.
    return "?";
}

double LoginSceneController::Now() {
    return Time::realtimeSinceStartup();
}

// The state is kept and logged to show how far the login got; the steps below don't branch on it,
// so changing it alone moves nothing forward.
void LoginSceneController::SetState(State state) {
    _state = state;
    Log::Info(kTag, std::string("state: ") + StateName(state));
}

// Finds the scene's parts by path. A missing part leaves its pointer null, which the later steps
// check before each use, so the flow can go on without it.
void LoginSceneController::Awake() {
    loginNode = node().Find("LoginNode");
    StartLoading = node().Find("StartLoading");
    if (Node* bar = node().Find("ProgressBar"))
        _progressBar = bar->GetComponent<PirateProgressBar>();
    if (Node* n = node().Find("LoginNode/BtnGuest/Text"))
        guestLoginText = n->GetComponent<Text>();
    if (Node* n = node().Find("LoginNode/BtnFacebook/Text"))
        fbLoginText = n->GetComponent<Text>();
    if (!loginNode || !StartLoading || !_progressBar)
        Log::Error(kTag, "Awake(): the login scene lacks LoginNode, StartLoading or ProgressBar");
    if (Node* n = node().Find("LoginNode/BtnGuest"))
        BindClick(n->GetComponent<Button>(), this, &LoginSceneController::GuestLogin);
    if (Node* n = node().Find("LoginNode/BtnFacebook"))
        BindClick(n->GetComponent<Button>(), this, &LoginSceneController::FacebookLogin);

    AdjustManager::Instance().init();
    Log::Info(kTag, "systemMemorySize = " + std::to_string(DeviceInfo::Get().systemMemorySizeMB));
    // Low-memory devices would run at 30 frames per second here, but the game manager asks for
    // 60 on every device right after, so the login scene leaves the rate to it.
    LocaleManager::Instance().Init();
}

// Resets the screen, subscribes to the connection and login events, and starts the flow half a
// second later. The subscriptions come before the timer so that no answer to the connection can
// arrive unheard.
void LoginSceneController::Start() {
    SetState(State::Starting);
    initedTime = Now();
    if (_progressBar)
        _progressBar->SetActive(false);
    TableManager::ResetLocaleTexts();
    ShowLoginNode(false);
    EventManager& events = EventManager::Instance();
    _connections +=
        events.AddListener(Keys::OnConnectServer, this, &LoginSceneController::OnConnectedToServer);
    _connections += events.AddListener(Keys::UpdateNewVersion, this,
                                       &LoginSceneController::OnNeedUpdateNewVersion);
    _connections +=
        events.AddListener(Keys::OnLoginSuccess, this, &LoginSceneController::onLoginSuccess);
    _connections +=
        events.AddListener(Keys::OnLoginFailed, this, &LoginSceneController::onLoginFailed);
    // The login doesn't wait for this answer. The ids it yields are read when a login is sent, so
    // they are still empty if the referrer comes later.
    checkInstallReferrer();
    // The timer's callback holds a plain pointer to this object, which is why OnDestroy has to
    // cancel it.
    _startTimer = Timer::Delay(0.5, [this] {
        if (StartLoading)
            StartLoading->SetActive(true);
        SetState(State::Initialising);
        GameManager::Instance().Init(_guard.Guard([this] { onInitOk(); }));
    });
    // A played session writes only what goes wrong to the device log; TOLVARO_LOG_LEVEL
    // still lets a developer see more.
    Log::SetLevel(LogLevel::Error);
    UIManager::Instance().setDebugPos(3, 9);
}

// Cuts each path by which a late event, timer or callback could reach the destroyed controller. A
// new asynchronous step must be guarded or cancelled here as well.
void LoginSceneController::OnDestroy() {
    _connections.Clear();
    _startTimer.Cancel();
    EndCheckTimeout();
    _guard.Disconnect();
}

// Second link of the chain. The SDK's result code is ignored, so the client connects whether or
// not the social setup worked, and the start record is written even when there is no network.
void LoginSceneController::onInitOk() {
    Log::Info(kTag, "onInitOk(): resource cache ready");
    FacebookManager::Instance().initFacebookSDK(_guard.Guard([this](int) {
        connectToServer();
        LogManager::logAppStart("Normal", initedTime);
    }));
}

void LoginSceneController::checkInstallReferrer() {
    sdk::InstallReferrer::Instance().GetInstallReferrer(
        _guard.Guard([this](const sdk::InstallReferrer::Answer& answer) { OnReferrer(answer); }));
}

void LoginSceneController::OnReferrer(const sdk::InstallReferrer::Answer& answer) {
    Log::Info(kTag, "Install referrer details received!");
    if (!answer.ok) {
        Log::Info(kTag, "Error occurred!");
        if (!answer.exception.empty())
            Log::Info(kTag, "Exception message: " + answer.exception);
        Log::Info(kTag, "Response code: " + std::to_string(answer.responseCode));
        return;
    }
    if (answer.referrer.empty())
        return;
    Log::Info(kTag, "Install referrer: " + answer.referrer);
    std::vector<std::string_view> pieces;
    std::string_view rest = answer.referrer;
    // Splits at each ampersand; the last piece has none after it and ends the loop. "uid=7&fbid=9"
    // becomes "uid=7" and "fbid=9". The pieces are views into the answer's text and must not
    // outlive it; ValueOf copies out what is kept.
    while (true) {
        size_t amp = rest.find('&');
        pieces.push_back(rest.substr(0, amp));
        if (amp == std::string_view::npos)
            break;
        rest.remove_prefix(amp + 1);
    }
    // The position counts as well as the key: "uid=7&fbid=9" gives 7 and 9, but "fbid=9&uid=7"
    // leaves both ids empty.
    if (!pieces.empty())
        _oldAppUid = ValueOf(pieces[0], "uid");
    if (pieces.size() > 1)
        _oldAppFbId = ValueOf(pieces[1], "fbid");
}

// Shows a notice with one action and returns a function that closes it from code. That function
// goes through a handle and does nothing once the notice is gone, so it may be called late.
std::function<void()> LoginSceneController::ShowNotice(const std::string& text,
                                                       std::function<void()> onButton) {
    Handle<NoticeController> notice(
        NoticeController::Show("", text, std::move(onButton), kNoticeCountdown));
    return [notice] {
        if (NoticeController* open = notice.Get())
            open->Close();
    };
}

// Also the retry entry of both notices, so it must be able to run again from the top. Without a
// network it starts no timer; the notice's button is what tries again.
void LoginSceneController::connectToServer() {
    if (sdk::NetworkStatus::Reachability() == sdk::NetworkReachability::NotReachable) {
        SetState(State::NoNetwork);
        Log::Info(kTag, "[LoginSceneController] Network not reachable.");
        ShowNotice(NetErrorCode::getDescription(kNoNetworkCode),
                   _guard.Guard([this] { connectToServer(); }));
        LogManager::LogNoNetwork();
        return;
    }
    SetState(State::Connecting);
    BeginCheckTimeout(
        [this] {
            // Each retry after a time-out flips the stored choice of host before connecting: false
            // becomes true, and a second time-out turns it back to false. The no-network retry
            // leaves it alone.
            LocalStorage::SetBool(Key::UseAlternateHost,
                                  !LocalStorage::GetBool(Key::UseAlternateHost));
            connectToServer();
        },
        "connect_gate");
    // Start of the duration that OnConnectedToServer reports.
    connectTime = Now();
    Log::Info(kTag, "[LoginSceneController] Begin connect to gate, network type=");
    // The gate query and the login describe the device the game manager identified.
    if (!NetManager::HasInstance() && GameManager::HasInstance())
        NetManager::DefaultSettings().deviceId = GameManager::Instance().UDID();
    // Control returns here at once as far as this flow goes: the connect event or the timer
    // started above takes the next step.
    NetManager::Instance().ConnectToGateServer("");
}

void LoginSceneController::OnConnectedToServer(IEventParam*) {
    EndCheckTimeout();
    _onConnectedToServer();
    LogManager::logAppNetWork(Now() - connectTime, GateHost());
}

// Ends the wait without going on to a login. Left running, the timer would disconnect and put a
// retry notice up during the update.
void LoginSceneController::OnNeedUpdateNewVersion(IEventParam*) {
    EndCheckTimeout();
}

// Starts the single timer shared by connecting and logging in, ending any earlier wait first. The
// type "connect_gate" selects the connect state and the networking record; any other value is
// handled as a login.
void LoginSceneController::BeginCheckTimeout(std::function<void()> onRetry,
                                             const std::string& connect_type) {
    EndCheckTimeout();
    // The lambda keeps copies of the retry and the type because it runs long after this call
    // returns. It holds this object unguarded, so EndCheckTimeout in OnDestroy is needed.
    _loginTimeoutTimer = Timer::Delay(LoginTimeoutDuration, [this, onRetry, connect_type] {
        Log::Warning(kTag, connect_type + " time out");
        SetState(connect_type == "connect_gate" ? State::ConnectTimeout : State::LoginTimeout);
        NetManager::Instance().Disconnect();
        _timeoutNotice =
            ShowNotice(NetErrorCode::getDescription(kTimeoutCode), _guard.Guard([this, onRetry] {
                // The player has already answered this notice, so its closer is dropped first;
                // otherwise the retry, which begins a new wait, would try to close it again.
                _timeoutNotice = nullptr;
                onRetry();
            }));
        // A duration of -1 marks a connection that never came about.
        if (connect_type == "connect_gate")
            LogManager::logAppNetWork(-1, GateHost());
        else
            LogManager::logLoginFail(LoginManager::Instance().loginType, "timeout");
    });
}

// Ends the wait in either phase: it cancels a timer still running and closes the notice of one
// that has fired. Calling it with neither is harmless.
void LoginSceneController::EndCheckTimeout() {
    // The closer is moved out and the member emptied before the call, so anything that closing
    // sets off finds no notice to close twice. The explicit null is needed because a moved-from
    // function has no guaranteed value.
    if (auto close = std::move(_timeoutNotice)) {
        _timeoutNotice = nullptr;
        close();
    }
    _loginTimeoutTimer.Cancel();
}

// Picks the sign-in from what is cached, in a fixed order: social, then Apple, then the buttons.
// With no token and the social id 42, flag 1 logs in with the id alone, flag 0 opens a new social
// sign-in, and another flag falls through to the Apple id.
void LoginSceneController::_onConnectedToServer() {
    SetState(State::Choosing);
    FacebookManager& fb = FacebookManager::Instance();
    const std::string token = fb.getFbToken();
    const std::string fbId = fb.getFbId();
    const int flag = NetManager::HasInstance() ? NetManager::Instance().LOGIN_FLAG : 0;
    if (!token.empty() || (flag == 1 && !fbId.empty())) {
        LoginManager::Instance().loginType = "facebook";
        loginStartTime = Now();
        std::string udid;
        // A one-time mark: it is deleted as it is read, so the device id goes along with the
        // cached social sign-in just once. Later logins of this kind send an empty device id.
        if (LocalStorage::GetBool(Key::BindFBOver)) {
            LocalStorage::DeleteKey(Key::BindFBOver);
            udid = GameManager::HasInstance() ? GameManager::Instance().UDID() : std::string();
        }
        DoLogin(udid, token, fbId, "", fb.getFbName(), fb.getFbFullName());
    } else if (flag == 0 && token.empty() && !fbId.empty()) {
        // No login type or start time is set here because FacebookLogin sets both itself.
        FacebookLogin();
    } else if (std::string appleId = LocalStorage::GetString(Key::appleId); !appleId.empty()) {
        LoginManager::Instance().loginType = "apple";
        loginStartTime = Now();
        DoLogin("", "", "", appleId, "", "");
    } else {
        ShowLoginNode(true);
    }
}

bool LoginSceneController::LoginNodeShown() const {
    return loginNode && loginNode->activeSelf();
}

// Not symmetric: hiding only switches the node off, while showing also enters the waiting state,
// fills the button texts and hides the loading sign.
void LoginSceneController::ShowLoginNode(bool flag) {
    if (loginNode)
        loginNode->SetActive(flag);
    if (!flag)
        return;
    SetState(State::WaitingForPlayer);
    InitLocale();
    if (StartLoading)
        StartLoading->SetActive(false);
}

void LoginSceneController::HideLoginNode() {
    if (loginNode)
        loginNode->SetActive(false);
}

// Fills the button texts the first time they are shown. The hiding call in Start returns before
// reaching this, so the texts are looked up only when the player needs them.
void LoginSceneController::InitLocale() {
    if (_initedLocale)
        return;
    _initedLocale = true;
    if (guestLoginText)
        guestLoginText->text = LocaleManager::L("common_sign_guest");
    if (fbLoginText)
        fbLoginText->text = LocaleManager::L("common_sign_fb");
}

// A guest is identified by the device id alone; the social and Apple fields stay empty.
void LoginSceneController::GuestLogin() {
    loginStartTime = Now();
    LoginManager::Instance().loginType = "guest";
    Log::Info(kTag, "guest login");
    HideLoginNode();
    DoLogin(GameManager::HasInstance() ? GameManager::Instance().UDID() : std::string(), "", "", "",
            "", "");
}

void LoginSceneController::FacebookLogin() {
    loginStartTime = Now();
    LoginManager::Instance().loginType = "facebook";
    HideLoginNode();
    SetState(State::SocialSignIn);
    // The second argument has two meanings: the token on success, the reason for the failure
    // otherwise. A failed sign-in brings the buttons back so the player can choose another way.
    FacebookManager::Instance().Login(
        _guard.Guard([this](int result, const std::string& tokenOrReason, const std::string& userId,
                            const std::string& firstName, const std::string& fullName) {
            if (result == FacebookManager::SUCCESS) {
                DoLogin(GameManager::HasInstance() ? GameManager::Instance().UDID() : std::string(),
                        tokenOrReason, userId, "", firstName, fullName);
            } else {
                ShowLoginNode(true);
                LogManager::logLoginFail("facebook", tokenOrReason);
            }
        }));
}

// Common end of the sign-in paths. An empty string means that kind of identity isn't offered. The
// login event or the timer continues from here.
void LoginSceneController::DoLogin(const std::string& udid, const std::string& token,
                                   const std::string& fbId, const std::string& appleId,
                                   const std::string& fbName, const std::string& fbFullName) {
    SetState(State::LoggingIn);
    // The retry repeats the same login, so it keeps its own copies of the arguments. It also
    // restarts the clock, so the reported duration covers the last attempt and not the time-out
    // before it.
    BeginCheckTimeout(
        [this, udid, token, fbId, appleId, fbName, fbFullName] {
            loginStartTime = Now();
            DoLogin(udid, token, fbId, appleId, fbName, fbFullName);
        },
        "login");
    LoginManager::Instance().Login(udid, token, fbId, appleId, _oldAppUid, _oldAppFbId, fbName,
                                   fbFullName);
}

// Brings the buttons back first, so the player has a choice even when the event carries no
// details. If the server refused the social token, a fresh sign-in then starts at once and hides
// them again.
void LoginSceneController::onLoginFailed(IEventParam* param) {
    EndCheckTimeout();
    ShowLoginNode(true);
    if (auto* fail = dynamic_cast<loginFailParam*>(param)) {
        LogManager::logLoginFail(LoginManager::Instance().loginType, fail->content);
        if (fail->errorCode == kSocialTokenRefusedCode)
            FacebookLogin();
    }
}

void LoginSceneController::onLoginSuccess(IEventParam* param) {
    EndCheckTimeout();
    Log::Info(kTag, "onLoginSuccess()");
    auto* success = dynamic_cast<loginSuccessParam*>(param);
    // When consent is wanted, loading starts only from the agree callback. An event without the
    // expected parameter type counts as needing no consent.
    if (success && success->showPrivacy) {
        SetState(State::Consent);
        Util::showSystemGdpr("Accept Privacy Policy",
                             "By tapping \"I Agree\", you agree to the Privacy Policy.",
                             "Privacy Policy", "I Agree", kPrivacyPolicyUrl, _guard.Guard([this] {
                                 Log::Info(kTag, "agree privacy!");
                                 StartLoad();
                             }));
        return;
    }
    StartLoad();
}

// Runs once the login is accepted and any consent given. The duration it logs therefore includes
// the time spent on the consent prompt.
void LoginSceneController::StartLoad() {
    LogManager::logAppLogin(LoginManager::Instance().loginType, Now() - loginStartTime);
    FacebookManager::Instance().refreshToken();
    if (StartLoading)
        StartLoading->SetActive(false);
    HideLoginNode();
    if (_progressBar)
        _progressBar->SetActive(true);
    downloadAllResource();
}

// Runs again as a whole after a failed download, so the bar begins anew each time and is ended
// only on success. The live events are joined after the download and before the island loads.
void LoginSceneController::downloadAllResource() {
    SetState(State::Downloading);
    if (_progressBar) {
        _progressBar->setShowTips(true);
        _progressBar->Begin();
    }
    DownloadManager::Instance().downloadAll(
        _guard.Guard([this](DownloadResult result, const std::string& error) {
            if (result != DownloadResult::Succeed) {
                ShowNotice(error, _guard.Guard([this] { downloadAllResource(); }));
                return;
            }
            if (_progressBar)
                _progressBar->End();
            ActivityManager::Instance().joinActivity();
            SetState(State::LoadingIsland);
            // The outcome of the island load is ignored: the game scene follows whether it
            // succeeded or not.
            GameManager::Instance().LoadIslandAndSlot(
                _guard.Guard([this](bool) { LoadGameScene(); }), true);
        }),
        _guard.Guard([this](float fraction) {
            if (_progressBar)
                _progressBar->setProgress(fraction);
        }),
        true);
}

void LoginSceneController::LoadGameScene() {
    SetState(State::LoadingGameScene);
    // The routine ends when it lets the game scene activate, before that replaces this scene.
    StartRoutine(LoadGameSceneRoutine());
}

Routine LoginSceneController::LoadGameSceneRoutine() {
    auto op = SceneLoader::LoadSceneAsync(GameManager::kGameScene, LoadSceneMode::Single);
    if (!op)
        co_return;
    // Has to be set before the first wait, or the scene could activate on its own as soon as it is
    // loaded.
    op->allowSceneActivation = false;
    // Checks once per frame, giving the engine time to load between checks.
    while (op->progress() < kActivateAtProgress)
        co_await WaitForFrames(1);
    Log::Info(kTag, "LoadGameScene(): GameScene at 0.9, activating");
    op->allowSceneActivation = true;
}

// Asking for the instance here brings the game manager up early, since the login steps use its
// device id only if it already exists.
void AppLoader::Start() {
    Engine::Instance().SetTargetFrameRate(60);
    GameManager::Instance();
}

}  // namespace tolvaro
