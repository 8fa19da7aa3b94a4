#pragma once

#include <functional>
#include <string>

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "sdk/InstallReferrer.h"

namespace tolvaro {

class Button;
class Node;
class PirateProgressBar;
class Text;

// The login scene's controller: takes the client from a cold start (or a self-restart) to the
// game scene. It starts the services, connects to the gate with a 10 s watchdog that flips the
// normal and the alternate host on its retry, chooses how to log in, asks for privacy consent
// where due, downloads missing resources and loads the island and then the game scene.
//
// Its nodes, under the node it sits on: "LoginNode" (with the buttons "LoginNode/BtnGuest",
// "LoginNode/BtnFacebook" and their captions "Text"), "StartLoading" and "ProgressBar".
class LoginSceneController : public Component {
  public:
    static constexpr double LoginTimeoutDuration = 10;
    static constexpr int kNoticeCountdown = 5;
    static constexpr int kNoNetworkCode = 90003;
    static constexpr int kTimeoutCode = -200;
    static constexpr int kSocialTokenRefusedCode = 310;
    static constexpr float kActivateAtProgress = 0.9f;

    enum class State {
        Starting,
        Initialising,
        Connecting,
        NoNetwork,
        ConnectTimeout,
        Choosing,
        WaitingForPlayer,
        SocialSignIn,
        LoggingIn,
        LoginTimeout,
        Consent,
        Downloading,
        LoadingIsland,
        LoadingGameScene,
    };
    static const char* StateName(State state);

    static constexpr const char* kPrivacyPolicyUrl = "https://tolvaro.example/privacy";

    State state() const { return _state; }
    const std::string& oldAppUid() const { return _oldAppUid; }
    const std::string& oldAppFbId() const { return _oldAppFbId; }
    bool WatchdogRunning() const { return _loginTimeoutTimer.IsActive(); }
    bool LoginNodeShown() const;
    PirateProgressBar* progressBar() const { return _progressBar; }

    void checkInstallReferrer();
    void OnReferrer(const sdk::InstallReferrer::Answer& answer);
    void connectToServer();
    void BeginCheckTimeout(std::function<void()> onRetry, const std::string& connect_type);
    void EndCheckTimeout();
    void GuestLogin();
    void FacebookLogin();
    void ShowLoginNode(bool flag);
    void HideLoginNode();
    void StartLoad();
    void downloadAllResource();
    void LoadGameScene();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void SetState(State state);
    void OnConnectedToServer(IEventParam*);
    void _onConnectedToServer();
    void OnNeedUpdateNewVersion(IEventParam*);
    void onLoginSuccess(IEventParam* param);
    void onLoginFailed(IEventParam* param);
    void DoLogin(const std::string& udid, const std::string& token, const std::string& fbId,
                 const std::string& appleId, const std::string& fbName,
                 const std::string& fbFullName);
    void InitLocale();
    void onInitOk();
    // The notice dialog with an empty title, the text and its button after a count-down;
    // returns what closes it.
    std::function<void()> ShowNotice(const std::string& text, std::function<void()> onButton);
    Routine LoadGameSceneRoutine();
    static double Now();

    Node* loginNode = nullptr;
    Node* StartLoading = nullptr;
    PirateProgressBar* _progressBar = nullptr;
    Text* fbLoginText = nullptr;
    Text* guestLoginText = nullptr;
    TimerHandle _loginTimeoutTimer;
    TimerHandle _startTimer;
    double initedTime = 0;
    double connectTime = 0;
    double loginStartTime = 0;
    std::function<void()> _timeoutNotice;
    std::string _oldAppUid;
    std::string _oldAppFbId;
    bool _initedLocale = false;
    State _state = State::Starting;
    // Its event-bus listeners and the callbacks it hands out: they end with it.
    ScopedConnections _connections;
    CallbackGuard _guard;
};

// The first scene's component that creates the game manager.
class AppLoader : public Component {
  protected:
    void Start() override;
};

}  // namespace tolvaro
