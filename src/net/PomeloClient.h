#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Timer.h"
#include "net/EventManager.h"
#include "net/NetWorkState.h"
#include "net/PackageAssembler.h"
#include "net/Protocol.h"
#include "net/ReceiveQueueLimit.h"
#include "net/TranspotUpdate.h"

namespace tolvaro::pomelo {

// The client of one Pomelo server connection (gate or connector).
//
// Threads: every operation, and every callback, runs on the main thread. Socket work and the
// heartbeat timer run on the client's own socket thread, which never touches the client: it
// queues received packages, and behind them the end of the stream, handled one per fixed step
// of the engine, and posts connects to the main thread, where state changes and teardown happen.
// So a server that answers and closes at once has its answer handled before the disconnect.
// Disposing is idempotent and safe from inside any callback; it waits for the socket thread to
// finish, so after it returns nothing of the connection runs any more.
//
// The client must be created, used and destroyed on the main thread, and destroyed before the
// engine is reset.
class PomeloClient {
  public:
    using StateHandler = std::function<void(NetWorkState)>;
    using ExceptionHandler = std::function<void(int code, const std::string& message)>;
    using ResponseHandler = EventManager::ResponseHandler;
    using PushHandler = EventManager::PushHandler;
    using HandshakeHandler = HandShakeService::Callback;
    using HandlerId = uint64_t;

    // Exception codes.
    static constexpr int ErrStartConnect = 101;
    static constexpr int ErrResolveHost = 102;
    static constexpr int ErrFinishConnect = 103;
    static constexpr int ErrStartHandshake = 201;

    PomeloClient();
    ~PomeloClient();
    PomeloClient(const PomeloClient&) = delete;
    PomeloClient& operator=(const PomeloClient&) = delete;

    // Settings, read when a connection starts.
    float timeoutSec = 10.0f;  // connect time-out on the engine clock
    size_t maxBodyLength = PackageAssembler::DefaultMaxBodyLength;
    ReceiveQueueLimit receiveQueueLimit;

    // Starts a TCP connection; `callback` runs once it is up (state CONNECTED).
    void InitClient(const std::string& host, int port, std::function<void()> callback = {});

    // Starts receiving and sends the handshake; `callback` gets the reply's "user" object.
    // False (with exception 201) when there is no connection to start it on.
    bool connect();
    bool connect(HandshakeHandler callback);
    bool connect(const boost::json::object& user);
    bool connect(const boost::json::object& user, HandshakeHandler callback);

    // Sends a request and returns its id, or 0 when nothing was sent (not connected, or the
    // message could not be encoded; logged). The callback runs at most once, with the response;
    // it is dropped unrun when the client is disposed first. Ids run from 1 to 2^31-1 and wrap,
    // skipping ids still awaiting a response.
    uint32_t request(std::string_view route, ResponseHandler callback);
    uint32_t request(std::string_view route, const boost::json::value& msg,
                     ResponseHandler callback);
    // Sends a notify (no response). False when nothing was sent.
    bool notify(std::string_view route, const boost::json::value& msg);

    HandlerId on(const std::string& route, PushHandler handler);
    HandlerId addEvent(const std::string& route, PushHandler handler) {
        return on(route, std::move(handler));
    }
    void removeEvent(const std::string& route, HandlerId id);

    bool IsConnect() const;

    // Closes everything without raising a state change.
    void disconnect();
    void Dispose() { disconnect(); }

    // Behaves exactly as if the server had closed the connection.
    void TestDisconnectByPeer();

    HandlerId AddNetWorkStateChanged(StateHandler handler);
    void RemoveNetWorkStateChanged(HandlerId id);
    HandlerId AddOnException(ExceptionHandler handler);
    void RemoveOnException(HandlerId id);
    // Subscribable for callers that expect it; the client raises only OnException.
    HandlerId AddOnPomeloException(ExceptionHandler handler);
    void RemoveOnPomeloException(HandlerId id);

    NetWorkState netWorkState() const { return _netWorkState; }
    bool disposed() const { return _disposed; }
    // The id the next request will try first.
    uint32_t reqId() const { return _reqId; }
    void setReqId(uint32_t id);
    size_t pendingRequests() const { return eventManager ? eventManager->PendingCount() : 0; }
    const std::shared_ptr<Protocol>& protocol() const { return _protocol; }

    // Used by the protocol on the main thread: the server side is gone (closed, failed, kicked
    // or silent), or broke the protocol or its bounds (logged as an error).
    void OnDisconnect(const std::string& reason);
    void OnStreamFault(const std::string& error);
    std::shared_ptr<EventManager> eventManagerRef() const { return eventManager; }

  private:
    // Carries work from the socket thread to the main thread for one connection attempt; the
    // work is dropped if the client is gone or has started another connection since.
    struct MainThreadLink {
        std::weak_ptr<int> alive;
        uint64_t generation = 0;
        PomeloClient* client = nullptr;
        void post(std::function<void(PomeloClient&)> work) const;
    };

    MainThreadLink link() const { return {_alive, _generation, const_cast<PomeloClient*>(this)}; }
    void NetWorkChanged(NetWorkState state);
    void RaiseException(int code, const std::string& message);
    void beginConnect(const asio::ip::tcp::endpoint& endpoint, std::function<void()> callback);
    void onConnected(const std::error_code& ec, std::function<void()> callback);
    uint32_t nextRequestId();
    void startWorker();
    void stopWorker();

    // Declared first so that it outlives every socket it serves.
    asio::io_context _io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> _work;
    std::thread _thread;

    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    uint64_t _generation = 0;
    NetWorkState _netWorkState = NetWorkState::CLOSED;
    bool _disposed = false;
    uint32_t _reqId = 1;
    std::shared_ptr<EventManager> eventManager;
    std::shared_ptr<asio::ip::tcp::socket> socket;
    std::shared_ptr<asio::ip::tcp::resolver> _resolver;
    std::shared_ptr<Protocol> _protocol;
    Handle<TranspotUpdate> _updater;
    TimerHandle _timeoutTimer;
    HandlerId _nextHandlerId = 1;
    std::vector<std::pair<HandlerId, StateHandler>> _stateHandlers;
    std::vector<std::pair<HandlerId, ExceptionHandler>> _exceptionHandlers;
    std::vector<std::pair<HandlerId, ExceptionHandler>> _pomeloExceptionHandlers;

    static inline const boost::json::value emptyMsg = boost::json::object();
};

}  // namespace tolvaro::pomelo
