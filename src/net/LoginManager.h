#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/IEventParam.h"
#include "core/ServiceHooks.h"
#include "core/Singleton.h"
#include "engine/ScopedConnection.h"
#include "net/NetConnection.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

struct HProfile;
class QKS2CLogin;

// Logs the player in on the connector, hands the login reply to the services that build the
// player's state, logs in again by itself when the server drops the connection, and keeps the
// server clock.
class LoginManager : public Singleton<LoginManager> {
  public:
    using S2CPtr = std::shared_ptr<QKS2C>;

    // The services the login reply feeds and the facts relogin needs. The game installs them;
    // an unset one is skipped, so the login itself works without them.
    struct Services {
        // The game manager's login handler: failures of a first login, and every success.
        std::function<void(const QKS2CLogin&)> gameManagerOnLogin;
        // First login: configuration, profile, badges, store, daily wheel, reward boxes, A/B.
        std::function<void(const QKS2CLogin&)> firstLogin;
        // Every successful login: island messages, bet ladders, live events.
        std::function<void(const QKS2CLogin&)> everyLogin;
        // A relogin into the same account and island: raid target, island, offline fan-page code.
        std::function<void(const QKS2CLogin&)> reconnected;
        std::function<const HProfile*()> currentProfile;
        std::function<void()> restartApp;
        std::function<void()> clearSocialToken;
        std::function<std::string()> socialToken;
        std::function<std::string()> socialId;
        std::function<std::string()> deviceId;
        std::function<std::string()> activeSceneName;
        // The full resource check after a relogin; reports success or the error text.
        std::function<void(std::function<void(bool ok, const std::string& error)>)> downloadAll;
        std::function<void()> joinActivities;
        // Every hook by name, with whether it is set.
        HookTable Hooks() const;
    };
    static Services& services();

    bool IsLogin() const { return _isLogin; }
    bool ConnectedToConnectorServer() const { return _connectedToConnectorServer; }
    bool Relogging() const { return _relogingin; }
    bool HasLoginOnce() const { return _hasLoginOnce; }

    std::string projectVersionMd5;
    std::string loginType;

    void Login(const std::string& UDID, const std::string& fbToken, const std::string& fbId,
               const std::string& appleId, const std::string& oldUid = {},
               const std::string& oldFbId = {}, const std::string& fbName = {},
               const std::string& fbFullName = {});
    void Login(const std::string& UDID, const std::string& fbToken, const std::string& fbId,
               const std::string& appleId, bool isReconnect, const std::string& oldUid,
               const std::string& oldFbId, const std::string& fbName,
               const std::string& fbFullName);

    void OnLogin(const S2CPtr& reply);
    void RegisterNetWork();
    void UnRegisterNetWork();
    void OnNetWorkStateChanged(NetWorkState state);
    void Relogin();
    void ReloginTimeout();
    // The connector's handshake is done: the connection is up, whether or not its CONNECTED
    // state change has been delivered yet.
    void OnConnectorReady() { _connectedToConnectorServer = true; }
    // The connector took the connection but sent no handshake or login reply in time.
    void OnLoginStalled();

    // Server time in ms: the last setting plus the engine's monotonic time since then.
    int64_t getServerTime() const;
    void updateServerTime(int64_t serverTime);

    void checkOffLineItemChange();
    void reloginDownload();

    ~LoginManager();

  private:
    friend class Singleton<LoginManager>;
    LoginManager();

    struct Credentials {
        std::string UDID, fbToken, fbId, appleId, oldUid, oldFbId, fbName, fbFullName;
        bool isReconnect = false;
    };

    void OnRestartApp(IEventParam*);
    void OnDownloadingError(IEventParam* param);
    void onCheckOffLineItemChange(const S2CPtr& reply);
    void RestartApp();
    void SetServerClock(int64_t serverTime);

    bool _isLogin = false;
    bool _connectedToConnectorServer = false;
    bool _hasLoginOnce = false;
    int64_t _serverTimeAtLogin = 0;
    int64_t _realtimeSinceStartupAtLogin = 0;
    bool _restartingApp = false;
    bool _reloginDownloading = false;
    bool _relogingin = false;
    Credentials _lastLogin;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
