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

class QKS2CLogin;
struct HProfile;

// Logs the player in on the connector, hands the login reply to the services that build the
// player's state, logs in again by itself when the server drops the connection, and keeps the
// server clock.
class LoginManager : public Singleton<LoginManager> {
  public:
    using S2CPtr = std::shared_ptr<QKS2C>;

    // What the login reply feeds above the services (the player's state, the game flow and the
    // features) and the social network's cached sign-in, which the social feature keeps. The
    // login service sits below them and cannot call them, so the client's composition fills
    // these; the services of its own layer and below (configuration, downloads, device) it
    // calls itself.
    struct Services {
        // The player's state from the reply: a first login's profile (before the first-login
        // features), then the daily wheel (after them), and the bet ladders of every success.
        std::function<void(const QKS2CLogin&)> setProfile;
        std::function<void()> initDailyWheel;
        std::function<void(const QKS2CLogin&)> setBetSection;
        // The live profile, null before the first login: a relogin compares the reply's
        // account and island with it, and moves it to the reply's island.
        std::function<const HProfile*()> currentProfile;
        std::function<void(const QKS2CLogin&)> updateIsland;
        // The game manager's login handler: failures of a first login, and every success.
        std::function<void(const QKS2CLogin&)> gameManagerOnLogin;
        // A relogin into the same account and island: the game manager takes the reply's raid
        // target.
        std::function<void(const QKS2CLogin&)> setRaidTarget;
        // First login: avatar badges, store and A/B tests.
        std::function<void(const QKS2CLogin&)> firstLoginFeatures;
        // Every successful login: the island messages, and the live events with the reply's
        // activity data, configuration, items and reconnect flag.
        std::function<void()> requestIslandMessages;
        std::function<void(const QKS2CLogin&)> initActivities;
        // A relogin: the fan-page code kept while offline.
        std::function<void()> handleOfflineFanPageCode;
        std::function<void()> clearSocialToken;
        std::function<std::string()> socialToken;
        std::function<std::string()> socialId;
        // After the resource check of a relogin: the live events join theirs.
        std::function<void()> joinActivities;
        // Every hook by name, with whether it is set.
        HookTable Hooks() const;
    };
    static Services& services();

    // Also forgets the manifest identity the last login announced: it belongs to that login.
    static void Release();

    bool IsLogin() const { return _isLogin; }
    bool ConnectedToConnectorServer() const { return _connectedToConnectorServer; }
    bool Relogging() const { return _relogingin; }
    bool HasLoginOnce() const { return _hasLoginOnce; }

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

    ~LoginManager() = default;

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
    // Its event-bus listeners and push handlers: they end with it.
    ScopedConnections _connections;
    // The connector's state changes, on each new connector.
    ScopedConnection _netWorkState;
    // The offline item changes, while their first answer is awaited.
    ScopedConnection _itemChange;
};

}  // namespace tolvaro
