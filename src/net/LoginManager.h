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

// Logs the player in on the connector, reads the login reply and keeps what the login itself
// owns (being logged in, the server clock, a relogin under way), logs in again by itself when the
// server drops the connection, and hands each reply up to be applied.
class LoginManager : public Singleton<LoginManager> {
  public:
    using S2CPtr = std::shared_ptr<QKS2C>;

    // A login reply as the login service read it.
    enum class Reply {
        // Refused by the server, or unusable: nothing of it is applied.
        Refused,
        // The first login of this run.
        First,
        // The answer to the relogin after a drop.
        Relogin,
        // A reconnect reply that no relogin asked for: only what every login brings applies.
        Reconnect,
    };
    // The social network's cached sign-in, which a relogin sends again (empty when none).
    struct SocialSignIn {
        std::string token;
        std::string id;
    };

    // The login service sits below the player's state, the game flow and the features that a
    // login reply feeds, and below the social feature that keeps the sign-in; the client's
    // composition fills these.
    struct Services {
        // Applies a reply to the player's state and the features, once the login service has
        // taken its own part; a refused relogin restarts or ends in the retry notice after it.
        // Climbs: the player's state (profile/) and the features lie above net/.
        std::function<void(const QKS2CLogin&, Reply)> applyReply;
        // The cached social account a relogin signs in with.
        // Climbs: the sign-in is the social feature's, above net/.
        std::function<SocialSignIn()> socialSignIn;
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

    // Server time in ms (the server clock's).
    int64_t getServerTime() const;
    void updateServerTime(int64_t serverTime);

    // The item changes while the player was away, reported to analytics: asked after a first
    // login.
    void checkOffLineItemChange();
    // After a relogin: the content check, then the live events' new records and
    // `onDownloaded`; a failed check offers its retry.
    void reloginDownload(std::function<void()> onDownloaded);
    // Starts the client again (a relogin into another account or island, or refused).
    void RestartApp();
    static void ReportReconnect(const std::string& result, const std::string& detail);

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

    bool _isLogin = false;
    bool _connectedToConnectorServer = false;
    bool _hasLoginOnce = false;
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
