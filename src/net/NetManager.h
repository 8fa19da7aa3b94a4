#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SingletonPersistent.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "net/NetConnection.h"
#include "net/ReceiveQueueLimit.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

class QKC2SLogin;

// The client's one way to the game server: finds a connector through the gate, keeps the
// connector connection, sends requests and notifies, times requests out, builds reply objects
// through the factory table and routes pushes to the handlers registered for their type. It
// lives on its own persistent object for the whole run and disconnects when the engine quits.
class NetManager : public SingletonPersistent<NetManager> {
  public:
    // ConnectionLost: the request went out, and its connection was lost or replaced before the
    // reply; the server may have acted on it.
    enum class TimeoutReason { Timeout = 0, NotConnected = 1, NotLogin = 2, ConnectionLost = 3 };

    using S2CPtr = std::shared_ptr<QKS2C>;
    using ResponseHandler = std::function<void(const S2CPtr&)>;
    using TimeoutHandler = std::function<void(TimeoutReason)>;

    // Where the client finds the servers; build settings. The defaults reach the local
    // development server; the client's start lays the TOLVARO_GATE_* settings and then its
    // options over them (app/CommandLine.h) before the service is created.
    struct Settings {
        std::string GATE_HOST = "127.0.0.1";
        std::string GATE_ALTERNATE_HOST_ANDROID = "localhost";
        std::string GATE_ALTERNATE_HOST_IOS = "localhost";
        int GATE_PORT = 3009;
        std::string GATE_HOST_DEBUG = "127.0.0.1";
        int GATE_PORT_DEBUG = 3009;
        bool runningOnIPhone = false;
        // Bound on the connector's handshake and login reply after the TCP connect.
        double loginWatchdogSeconds = 15.0;
        // The device as the gate query and login describe it.
        std::string deviceId;
        int platformType = 0;
        // How far a connection may fall behind what its server sends before it is closed.
        pomelo::ReceiveQueueLimit receiveQueueLimit;
        // Makes the socket client of each new connection; unset: the Pomelo client with the
        // receive queue limit above.
        NetConnectionFactory connectionFactory;
    };
    // Read when the service is created; tests set it before.
    static Settings& DefaultSettings();
    // The settings this instance was created with.
    const Settings& settings() const { return _settings; }

    static constexpr double kDefaultTimeoutSec = 10.0;

    std::string GATE_ALTERNATE_HOST;  // chosen at creation by platform
    int LOGIN_FLAG = 0;
    std::string scriptMd5;

    void ConnectToGateServer(const std::string& networkType);
    // What the gate connection last failed with ("127.0.0.1:3009: Connection refused"); empty
    // while the gate query in flight, or the last one, has not failed.
    const std::string& GateFailure() const { return _gateFailure; }
    void Login(const std::string& UDID, const std::string& fbToken, const std::string& fbId,
               const std::string& appleId, bool isReconnect, ResponseHandler onLogin,
               const std::string& oldUid, const std::string& oldFbId, const std::string& fbName,
               const std::string& fbFullName);

    // Every request ends exactly once: its reply reaches onResponse, or the reason reaches
    // onTimeout: a refusal on the next timer tick, a time-out after timeoutSec, or, at once,
    // the loss or replacement of its connection (its reply can no longer come). Without
    // onTimeout the end is logged. A reply after the time-out goes to onLateResponse when one
    // is given (once: the connection answers a request once, and only while it lasts), else it
    // is dropped. State-changing requests go through StateRequest, which builds on this.
    void Request(const QKC2S& request, const std::string& s2cName, ResponseHandler onResponse,
                 TimeoutHandler onTimeout = nullptr, double timeoutSec = kDefaultTimeoutSec,
                 ResponseHandler onLateResponse = nullptr);
    void Notify(const QKC2S& request);

    // A handler for pushes of a reply type, called in registration order for as long as the
    // returned connection lasts (the manager may go first); the entry goes with its last handler.
    [[nodiscard]] ScopedConnection RegisterS2C(const std::string& s2cName, ResponseHandler handler);
    size_t HandlerCount(const std::string& s2cName) const;

    S2CFactory GetS2C(const std::string& type) const;
    S2CPtr ParseProtocol(const json::value& json) const;

    // The connector's state changes, for as long as the returned connection lasts.
    [[nodiscard]] ScopedConnection RegisterNetWorkStateChangedEvent(
        NetConnection::StateHandler handler);

    void Disconnect();
    // Disconnects, clears the handler, factory and timer tables and lets the instance go.
    static void DestroySelf();
    static void showTimeOutPop(TimeoutReason reason, std::function<void()> yesCallback);

    std::string getServerHost() const { return _settings.GATE_HOST_DEBUG; }
    // The gate host the next connection uses: the alternate one when the player chose it.
    std::string GateHost() const;
    const std::string& ConnectorHost() const { return _connectorHost; }
    int ConnectorPort() const { return _connectorPort; }
    // Requests waiting for their reply or time-out (tests check that none is left behind).
    size_t PendingTimeoutCount() const { return _reqTimerDict.size(); }
    bool HasConnector() const { return _pomelo != nullptr; }
    // Counts the connector connections made: a reply can only come on the connection its
    // request went out on.
    uint64_t ConnectorGeneration() const { return _connectorGeneration; }
    NetConnection* Connector() const { return _pomelo.get(); }

    void LogPomelo(const std::string& step, const std::string& extraInfo) const;
    void LogConnectGate(int step, const std::string& extraInfo) const;

    // Made by Instance() on its own object.
    NetManager();
    ~NetManager() override;

  protected:
    // The client is going: what still waits ends without calling anyone.
    void OnApplicationQuit() override {
        DropPending();
        Disconnect();
    }

  private:
    struct Pending {
        TimerHandle timer;
        TimeoutHandler onTimeout;
    };
    struct HandlerEntry {
        uint64_t id;
        ResponseHandler handler;
    };

    std::unique_ptr<NetConnection> NewConnection() const;
    // Drops a connection without raising anything; deleted on the next frame, since this may
    // run inside one of its own callbacks.
    static void Retire(std::unique_ptr<NetConnection>& connection);
    // Retires the connector and ends every request still waiting on it.
    void RetireConnector();
    void EndPending(TimeoutReason reason);
    void DropPending();
    void OnConnectToGate(const json::object& reply);
    void OnReceivePush(const json::object& push);
    void OnNetWorkStateChanged(NetWorkState state);
    void OnResponse(uint64_t ticket, const ResponseHandler& onResponse,
                    const ResponseHandler& onLateResponse, const json::object& reply);
    void OnLoginWatchdog();
    void RefuseLater(const TimeoutHandler& onTimeout, TimeoutReason reason) const;
    static TimeoutHandler LogUnanswered(const std::string& s2cName);
    // What a message about to go out may count on, logged with the message as `caller` sends it.
    struct SendState {
        bool connected = false;
        bool loggedIn = false;
        bool clientReady = false;
    };
    SendState LogOutgoing(const char* caller, const QKC2S& request) const;
    bool UseAlternateHost() const;
    void ClearTables();

    Settings _settings;
    std::unique_ptr<NetConnection> _gatePomelo;
    std::string _gateFailure;
    std::unique_ptr<NetConnection> _pomelo;
    std::string _connectorHost;
    int _connectorPort = 0;
    uint64_t _connectorGeneration = 0;
    std::vector<std::pair<std::string, S2CFactory>> _s2cDictOrder;
    std::unordered_map<std::string, S2CFactory> _s2cDict;
    std::unordered_map<std::string, std::vector<HandlerEntry>> _s2cActionDict;
    std::vector<std::pair<uint64_t, NetConnection::StateHandler>> _stateHandlers;
    // Keyed by the manager's own ticket, not the connection's request id: ids restart with
    // every new connection, and a stale entry must never be taken for a new request.
    std::map<uint64_t, Pending> _reqTimerDict;
    uint64_t _nextTicket = 1;
    TimerHandle _loginWatchdog;
};

}  // namespace tolvaro
