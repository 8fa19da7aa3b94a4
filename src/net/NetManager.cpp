/*
 * Queries a gate server for a connector's address, then keeps one connector connection for login,
 * requests and pushes. The two stages meet in _connectorHost and _connectorPort: OnConnectToGate()
 * fills them and Login() connects to them, so an accepted gate reply has to come first. A request
 * that goes out holds a ticket in _reqTimerDict, and whichever of reply, time-out or connection
 * loss removes that ticket first decides how it ends. Replies and pushes both become objects in
 * ParseProtocol(), but only pushes reach the handlers in _s2cActionDict.
 */
#include "net/NetManager.h"

#include "core/ClientVersion.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/LogRedaction.h"
#include "net/LoginManager.h"
#include "net/NetUi.h"
#include "net/PomeloConnection.h"
#include "net/messages/LoginMessages.h"
#include "net/messages/ReplyTable.h"

namespace tolvaro {
namespace {

// Registrations count across manager instances, so a connection from an earlier manager never
// ends a later one's handler.
uint64_t NextRegistration() {
    static uint64_t next = 1;
    return next++;
}

constexpr const char* kTag = "NetManager";
constexpr const char* kGateRoute = "gate.gateHandler.queryEntry";
constexpr const char* kPushRoute = "onProtocol";

const char* Bool(bool b) {
    return b ? "True" : "False";
}

const char* ToString(NetManager::TimeoutReason reason) {
    switch (reason) {
        case NetManager::TimeoutReason::Timeout:
            return "Timeout";
        case NetManager::TimeoutReason::NotConnected:
            return "NotConnected";
        case NetManager::TimeoutReason::NotLogin:
            return "NotLogin";
        case NetManager::TimeoutReason::ConnectionLost:
            return "ConnectionLost";
    }
    // Reached only by a value outside the enum, since the switch returns for each named reason.
    return "?";
}

}  // namespace

// Returned by reference so that startup code can change it in place. The constructor copies it, so
// a change made after the manager exists does not reach that manager.
NetManager::Settings& NetManager::DefaultSettings() {
    static Settings settings;
    return settings;
}

NetManager::NetManager() : _settings(DefaultSettings()) {
    GATE_ALTERNATE_HOST = _settings.runningOnIPhone ? _settings.GATE_ALTERNATE_HOST_IOS
                                                    : _settings.GATE_ALTERNATE_HOST_ANDROID;
    // The table is keyed by the full reply name that ParseProtocol() builds. emplace() keeps the
    // first factory if a name occurs twice.
    for (const auto& [name, factory] : ReplyTypes())
        _s2cDict.emplace(name, factory);
}

NetManager::~NetManager() {
    // Tables first: nothing is called back while the client goes.
    ClearTables();
    // Disconnect() ends waiting requests with ConnectionLost, but ClearTables() has already
    // emptied _reqTimerDict, so it finds none to call.
    Disconnect();
}

// A configured factory takes precedence over the Pomelo client. It may return null, which is why
// both callers check the result before using it.
std::unique_ptr<NetConnection> NetManager::NewConnection() const {
    if (_settings.connectionFactory)
        return _settings.connectionFactory();
    return std::make_unique<PomeloConnection>(_settings.receiveQueueLimit);
}

// Closes the connection now and frees it later: the posted closure holds the last reference, and
// the object goes when the closure does. A shared_ptr keeps that closure copyable, which a
// unique_ptr capture would not. The caller's pointer is null afterwards, so retiring the same
// member again does nothing.
void NetManager::Retire(std::unique_ptr<NetConnection>& connection) {
    if (!connection)
        return;
    connection->Disconnect();
    std::shared_ptr<NetConnection> retired(std::move(connection));
    Engine::Instance().Post([retired] {});
}

// The connector is retired before the handlers run, so a handler that sends again from here finds
// _pomelo null and is refused, not queued on the connection that is going.
void NetManager::RetireConnector() {
    Retire(_pomelo);
    EndPending(TimeoutReason::ConnectionLost);
}

void NetManager::EndPending(TimeoutReason reason) {
    // Taken out first: a handler may send again, and that send waits on the next connection.
    std::map<uint64_t, Pending> ended;
    ended.swap(_reqTimerDict);
    for (auto& [ticket, pending] : ended) {
        pending.timer.Cancel();
        if (pending.onTimeout)
            pending.onTimeout(reason);
    }
}

// Read from storage on each call, so a changed choice takes effect at the next connect without a
// new manager.
bool NetManager::UseAlternateHost() const {
    return LocalStorage::GetBool(LocalStorage::Key::UseAlternateHost);
}

// ---- gate ------------------------------------------------------------------------------------

void NetManager::ConnectToGateServer(const std::string&) {
    // Only one gate query is kept: a new call drops the connection of the previous one and clears
    // its failure text, so GateFailure() speaks of the latest attempt.
    Retire(_gatePomelo);
    _gateFailure.clear();
    _gatePomelo = NewConnection();
    if (!_gatePomelo)
        return;
    const std::string host = GateHost();
    const int port = _settings.GATE_PORT;
    // Set before InitClient() so that a failure while connecting is recorded too. The address is
    // captured as text, so the message names the host that was tried even if the player's choice
    // of host changes meanwhile.
    _gatePomelo->SetExceptionHandler(
        [this, where = host + ":" + std::to_string(port)](int code, const std::string& message) {
            _gateFailure = where + ": " + message;
            LogPomelo(std::to_string(code), message);
        });
    Log::Info(kTag, "Connecting to gate server: " + host + ":" + std::to_string(port));
    LogConnectGate(100, "");

    // The steps nest because each needs the one before: InitClient() opens the connection,
    // Connect() does the handshake, and only then can the query go out. The raw pointer is
    // captured because _gatePomelo may be replaced by a later call, and the callbacks must keep to
    // their own connection. The logged steps run 100, 200, 300, then 1000 on the reply.
    NetConnection* gate = _gatePomelo.get();
    gate->InitClient(host, port, [this, gate] {
        Log::Info(kTag, "_gatePomelo.initClient callback.");
        LogConnectGate(200, "");
        gate->Connect([this, gate](const json::object&) {
            Log::Info(kTag, "_gatePomelo.connect callback.");
            LogConnectGate(300, "");
            json::object body;
            body["deviceId"] = _settings.deviceId;
            body["platform"] = _settings.platformType;
            body["appVersion"] = kClientVersion;
            Log::Info(kTag, std::string(kGateRoute) + " : " + RedactedText(body));
            gate->Request(kGateRoute, body,
                          [this](const json::object& reply) { OnConnectToGate(reply); });
        });
    });
}

void NetManager::OnConnectToGate(const json::object& reply) {
    LogConnectGate(1000, "");
    json::Reader r(reply, kTag);
    // A non-zero code ends the query here, with the connector address and the other fields still
    // as they were.
    if (r.Int("code") != 0) {
        Retire(_gatePomelo);
        Log::Info(kTag, "disconnect from gate!");
        return;
    }
    const int64_t errorCode = r.Int("errorCode");
    if (errorCode == 6 || errorCode == 7) {
        NetUi::Current().ShowNetNotice(static_cast<int>(errorCode), nullptr, false);
        return;
    }
    // The alternate choice replaces only the host. The port is still the one the gate gave, so the
    // alternate host has to serve the connector on that same port.
    _connectorHost = UseAlternateHost() ? GATE_ALTERNATE_HOST : r.String("host");
    _connectorPort = r.Int32("port");
    LOGIN_FLAG = r.Int32("loginFlag");
    scriptMd5 = r.String("luaMd5");
    const int minAppVersion = r.Int32("minAppVersion");
    Log::Info(kTag, "_connectorHost = " + _connectorHost);
    Log::Info(kTag, "_connectorPort = " + std::to_string(_connectorPort));
    Log::Info(kTag, "LOGIN_FLAG = " + std::to_string(LOGIN_FLAG));
    Log::Info(kTag, "scriptMd5 = " + scriptMd5);
    // The minimum itself is accepted: with a client version of 12, a minimum of 12 goes on to
    // connect and 13 asks for an update. The events fire after the connector fields are set, so a
    // listener may call Login() straight away.
    if (minAppVersion > kClientVersion) {
        EventManager::Instance().TriggerEvent(EventManager::Keys::UpdateNewVersion);
        NetUi::Current().ShowUpdateVersion();
    } else {
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnConnectServer);
    }
    Retire(_gatePomelo);
    Log::Info(kTag, "disconnect from gate!");
}

// ---- connector and login ---------------------------------------------------------------------

void NetManager::Login(const std::string& UDID, const std::string& fbToken, const std::string& fbId,
                       const std::string& appleId, bool isReconnect, ResponseHandler onLogin,
                       const std::string& oldUid, const std::string& oldFbId,
                       const std::string& fbName, const std::string& fbFullName) {
    // Shared because the login is sent from a callback that runs after this function has returned;
    // the callbacks keep the message alive until then.
    auto request = std::make_shared<QKC2SLogin>();
    request->udid = UDID;
    request->fbToken = fbToken;
    request->fbId = fbId;
    request->appleId = appleId;
    request->reconnect = isReconnect ? 1 : 0;
    request->oldUid = oldUid;
    request->oldFbId = oldFbId;
    request->fbName = fbName;
    request->fbFullName = fbFullName;
    request->platform = _settings.platformType;

    // The old attempt is ended first: its watchdog would otherwise fire into the new one and
    // retire the new connector. RetireConnector() then tells the requests of the old connection
    // that their reply is lost.
    _loginWatchdog.Cancel();
    RetireConnector();
    _pomelo = NewConnection();
    ++_connectorGeneration;
    if (!_pomelo)
        return;
    // State and exception handlers are in place before InitClient(), so a connection that fails
    // early is still heard.
    _pomelo->AddStateHandler(this, [this](NetWorkState state) { OnNetWorkStateChanged(state); });
    _pomelo->SetExceptionHandler(
        [this](int code, const std::string& message) { LogPomelo(std::to_string(code), message); });
    if (LoginManager::HasInstance())
        LoginManager::Instance().RegisterNetWork();

    Log::Info(kTag, "Connecting to connector server: " + _connectorHost + ":" +
                        std::to_string(_connectorPort));
    NetConnection* connector = _pomelo.get();
    connector->InitClient(_connectorHost, _connectorPort, [this, connector, request, onLogin] {
        Log::Info(kTag, "_pomelo.initClient callback.");
        // A connector that accepts the connection but never finishes the handshake or never
        // answers the login would otherwise leave the player waiting for ever.
        _loginWatchdog =
            Timer::Delay(_settings.loginWatchdogSeconds, [this] { OnLoginWatchdog(); });
        connector->Connect([this, request, onLogin](const json::object&) {
            Log::Info(kTag, "_pomelo.connect callback.");
            // The state change to CONNECTED is delivered a frame later and may come after the
            // handshake; the finished handshake already proves the connection is up.
            if (LoginManager::HasInstance())
                LoginManager::Instance().OnConnectorReady();
            // The watchdog decides when the login has taken too long; the request's own time-out
            // only ends it after that, so it never drops a reply the watchdog still waits for.
            Request(
                *request, "QKS2CLogin",
                [this, onLogin](const S2CPtr& reply) {
                    // Cancelled before onLogin, which may start another login with a watchdog of
                    // its own. A refused login request or an unrecognized reply does not get here,
                    // so the watchdog keeps running and ends the attempt.
                    _loginWatchdog.Cancel();
                    if (onLogin)
                        onLogin(reply);
                },
                nullptr, _settings.loginWatchdogSeconds);
        });
    });
    connector->On(kPushRoute, [this](const json::object& push) { OnReceivePush(push); });
}

// The connector is retired before LoginManager hears of the stall, so a new login started from
// OnLoginStalled() begins without the old connection. The login request, if it went out, ends with
// ConnectionLost on the way.
void NetManager::OnLoginWatchdog() {
    Log::Error(kTag, "Login(): no handshake or login reply from the connector within " +
                         std::to_string(_settings.loginWatchdogSeconds) + " s, giving up");
    RetireConnector();
    if (LoginManager::HasInstance())
        LoginManager::Instance().OnLoginStalled();
}

// ---- requests --------------------------------------------------------------------------------

void NetManager::RefuseLater(const TimeoutHandler& onTimeout, TimeoutReason reason) const {
    Timer::Post(0, [onTimeout, reason] { onTimeout(reason); });
}

NetManager::TimeoutHandler NetManager::LogUnanswered(const std::string& s2cName) {
    return [s2cName](TimeoutReason reason) {
        Log::Warning(kTag, "Request(): " + s2cName + " ended without a reply: " + ToString(reason));
    };
}

// Takes the three conditions once, so that what is logged is what the caller decides on. The first
// two are LoginManager's view and the third is the connection's own; they can differ for a while,
// because state changes are delivered later than the connection makes them. The body is logged
// only in its redacted form.
NetManager::SendState NetManager::LogOutgoing(const char* caller, const QKC2S& request) const {
    SendState state;
    state.connected =
        LoginManager::HasInstance() && LoginManager::Instance().ConnectedToConnectorServer();
    state.loggedIn = LoginManager::HasInstance() && LoginManager::Instance().IsLogin();
    state.clientReady = _pomelo && _pomelo->IsConnect();
    Log::Info(kTag, std::string(caller) + ": Route=" + request.Route() + ", proto=" +
                        RedactedText(request.LoggedBody()) + ", " + Bool(state.connected) + ", " +
                        Bool(state.loggedIn) + ", " + Bool(state.clientReady));
    return state;
}

// Checks the conditions, sends, then files the ticket with its timer. s2cName serves only the log
// here: the reply is built from the type it carries itself, and is not compared with this name.
void NetManager::Request(const QKC2S& request, const std::string& s2cName,
                         ResponseHandler onResponse, TimeoutHandler onTimeout, double timeoutSec,
                         ResponseHandler onLateResponse) {
    const std::string route = request.Route();
    const json::object body = request.ToJson();
    const auto [connected, loggedIn, clientReady] = LogOutgoing("Request()", request);

    // A caller that gives no handler still gets an end: without one, a request whose connection
    // drops would wait for ever.
    if (!onTimeout)
        onTimeout = LogUnanswered(s2cName);
    // The order decides the reason given: a client that is neither connected nor logged in reports
    // NotConnected. The login message is exempt from the second check, since it has to go out
    // before any login exists.
    if (!connected)
        return RefuseLater(onTimeout, TimeoutReason::NotConnected);
    if (!loggedIn && dynamic_cast<const QKC2SLogin*>(&request) == nullptr)
        return RefuseLater(onTimeout, TimeoutReason::NotLogin);
    if (!clientReady)
        return RefuseLater(onTimeout, TimeoutReason::NotConnected);

    // The callbacks carry the ticket, not a pointer to the entry, because the entry may be gone
    // when they run. Tickets count on across connections and are never reused by this manager.
    const uint64_t ticket = _nextTicket++;
    _pomelo->Request(route, body,
                     [this, ticket, onResponse, onLateResponse](const json::object& r) {
                         OnResponse(ticket, onResponse, onLateResponse, r);
                     });
    Pending& pending = _reqTimerDict[ticket];
    pending.onTimeout = onTimeout;
    pending.timer = Timer::Delay(timeoutSec, [this, ticket, onTimeout, s2cName] {
        // The ticket is erased before onTimeout is called, so a reply that comes later counts as
        // late and a handler that sends again starts clean. The closure holds its own copy of
        // onTimeout, because erasing the entry destroys the one stored there.
        if (_reqTimerDict.erase(ticket) == 0)
            return;
        Log::Warning(kTag, "Request(): " + s2cName + " timed out");
        onTimeout(TimeoutReason::Timeout);
    });
}

void NetManager::OnResponse(uint64_t ticket, const ResponseHandler& onResponse,
                            const ResponseHandler& onLateResponse, const json::object& reply) {
    auto pending = _reqTimerDict.find(ticket);
    // No ticket means the request has already ended. With a 10 s time-out and a reply after 12 s,
    // the caller has had its Timeout, so the reply may go only to onLateResponse; without one it
    // is not even parsed.
    if (pending == _reqTimerDict.end()) {
        if (!onLateResponse) {
            Log::Info(kTag, "OnResponse(): reply after its time-out dropped");
            return;
        }
        if (S2CPtr late = ParseProtocol(reply)) {
            Log::Info(kTag, "OnResponse(): reply after its time-out handed to its late handler");
            onLateResponse(late);
        }
        return;
    }
    S2CPtr parsed = ParseProtocol(reply);
    if (!parsed)
        return;  // unrecognized; the time-out still ends the wait
    // The entry is gone before the handler runs, so the request can no longer time out and the
    // handler is free to send, log in again or disconnect.
    pending->second.timer.Cancel();
    _reqTimerDict.erase(pending);
    if (onResponse)
        onResponse(parsed);
}

// Sends under the same conditions as Request(), but a message that fails them is dropped after
// being logged. It takes no ticket, so the caller is not told either way.
void NetManager::Notify(const QKC2S& request) {
    const auto [connected, loggedIn, clientReady] = LogOutgoing("Notify()", request);
    if (!connected || (!loggedIn && dynamic_cast<const QKC2SLogin*>(&request) == nullptr) ||
        !clientReady)
        return;
    _pomelo->Notify(request.Route(), request.ToJson());
}

// ---- replies and pushes ----------------------------------------------------------------------

ScopedConnection NetManager::RegisterS2C(const std::string& s2cName, ResponseHandler handler) {
    if (!handler)
        return {};
    const uint64_t id = NextRegistration();
    _s2cActionDict[s2cName].push_back({id, std::move(handler)});
    // Captures the name and id, not this, because the returned connection may outlive the manager.
    // The id is searched for again at the end, since the vector may have moved or shrunk in the
    // meantime.
    return ScopedConnection([s2cName, id] {
        if (!HasInstance())
            return;
        auto& dict = Instance()._s2cActionDict;
        auto it = dict.find(s2cName);
        if (it == dict.end())
            return;
        std::erase_if(it->second, [id](const HandlerEntry& e) { return e.id == id; });
        if (it->second.empty())
            dict.erase(it);
    });
}

size_t NetManager::HandlerCount(const std::string& s2cName) const {
    auto it = _s2cActionDict.find(s2cName);
    return it == _s2cActionDict.end() ? 0 : it->second.size();
}

S2CFactory NetManager::GetS2C(const std::string& type) const {
    auto it = _s2cDict.find(type);
    return it == _s2cDict.end() ? nullptr : it->second;
}

// Builds the table key by putting "QK" before the message's type: type "S2CLogin" gives
// "QKS2CLogin". A message that is not an object, or whose type is missing or not text, is looked
// up as plain "QK". An unknown name is logged and gives null, so callers must check.
NetManager::S2CPtr NetManager::ParseProtocol(const json::value& json) const {
    std::string name = "QK";
    if (const json::object* obj = json.if_object()) {
        if (const json::value* type = obj->if_contains("type"); type && type->is_string())
            name += type->get_string().c_str();
    }
    S2CFactory factory = GetS2C(name);
    if (!factory) {
        Log::Error("ProtocolError", "Unrecognized protocol: " + name);
        LogManager::logError("ProtocolError", "Unrecognized protocol: " + name, name);
        return nullptr;
    }
    S2CPtr reply = factory();
    reply->Parse(json);
    return reply;
}

void NetManager::OnReceivePush(const json::object& push) {
    S2CPtr reply = ParseProtocol(push);
    if (!reply)
        return;
    std::string name = "QK";
    name += push.at("type").get_string().c_str();
    auto it = _s2cActionDict.find(name);
    if (it == _s2cActionDict.end())
        return;
    // A handler may register or unregister others while this push is delivered.
    const std::vector<HandlerEntry> handlers = it->second;
    for (const HandlerEntry& entry : handlers)
        entry.handler(reply);
}

// ---- connection state and teardown -----------------------------------------------------------

ScopedConnection NetManager::RegisterNetWorkStateChangedEvent(NetConnection::StateHandler handler) {
    if (!handler)
        return {};
    const uint64_t id = NextRegistration();
    _stateHandlers.emplace_back(id, std::move(handler));
    return ScopedConnection([id] {
        if (HasInstance())
            std::erase_if(Instance()._stateHandlers, [id](const auto& e) { return e.first == id; });
    });
}

// Ends the waiting requests on a loss but leaves _pomelo in place; the next Login() or
// Disconnect() retires it. Other states pass straight to the handlers.
void NetManager::OnNetWorkStateChanged(NetWorkState state) {
    // The requests of a connection that went end with it, before anyone hears of the loss.
    if (state == NetWorkState::CLOSED || state == NetWorkState::DISCONNECTED ||
        state == NetWorkState::TIMEOUT || state == NetWorkState::ERROR)
        EndPending(TimeoutReason::ConnectionLost);
    // A handler may register or end others while the change is delivered.
    const auto handlers = _stateHandlers;
    for (const auto& [id, handler] : handlers)
        handler(state);
}

// The watchdog goes first, so a deliberate disconnect is not later reported as a stalled login.
// Requests still waiting get ConnectionLost; a caller that wants them silent empties the table
// beforehand.
void NetManager::Disconnect() {
    _loginWatchdog.Cancel();
    Retire(_gatePomelo);
    RetireConnector();
}

// The silent counterpart of EndPending(): timers are cancelled and entries removed, and no handler
// is called.
void NetManager::DropPending() {
    for (auto& [ticket, pending] : _reqTimerDict)
        pending.timer.Cancel();
    _reqTimerDict.clear();
}

// For final teardown only: the factory table is filled in the constructor alone, so after this the
// instance recognizes no reply or push.
void NetManager::ClearTables() {
    DropPending();
    _s2cActionDict.clear();
    _stateHandlers.clear();
    _s2cDict.clear();
}

// The check keeps Instance() from making a manager just to destroy it. Clearing comes before
// disconnecting for the same reason as in the destructor, which can repeat both steps without
// effect.
void NetManager::DestroySelf() {
    if (!HasInstance())
        return;
    Instance().ClearTables();
    Instance().Disconnect();
    SingletonPersistent::DestroySelf();
}

// Timeout and ConnectionLost share the initial code; only the two refusals, where nothing was
// sent, have codes of their own.
void NetManager::showTimeOutPop(TimeoutReason reason, std::function<void()> yesCallback) {
    int code = -200;
    if (reason == TimeoutReason::NotConnected)
        code = 90001;
    else if (reason == TimeoutReason::NotLogin)
        code = -100;
    NetUi::Current().ShowNotice(code, std::move(yesCallback), 0);
}

// The step is part of the error name, so step "5" is logged under "PomeloError_5" and different
// codes stay apart.
void NetManager::LogPomelo(const std::string& step, const std::string& extraInfo) const {
    Log::Error("PomeloError_" + step, "step:" + step + ", " + extraInfo);
    LogManager::logError("PomeloError_" + step, "step:" + step + ", " + extraInfo);
}

std::string NetManager::GateHost() const {
    return UseAlternateHost() ? GATE_ALTERNATE_HOST : _settings.GATE_HOST;
}

void NetManager::LogConnectGate(int step, const std::string& extraInfo) const {
    Log::Info(kTag, "gate step " + std::to_string(step) +
                        (extraInfo.empty() ? std::string() : ", " + extraInfo));
    LogManager::LogConnectGate("a", step, extraInfo);
}

}  // namespace tolvaro
