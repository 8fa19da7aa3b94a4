/*
 * Drives one server connection through name lookup, TCP connect, handshake and messaging, and
 * tears it down again. InitClient() starts the socket thread and a time-out; results return
 * through MainThreadLink to beginConnect() and onConnected(), which gives the socket to a
 * Protocol. connect() then starts the handshake, and request() and notify() send only while
 * IsConnect() holds. NetWorkChanged() records progress, and a final state leads to disconnect(),
 * which joins the thread. _generation and _disposed keep late work of one attempt away from the
 * next.
 */
#include "net/PomeloClient.h"

#include <asio/connect.hpp>
#include <asio/ip/address.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/MessageProtocol.h"

namespace tolvaro::pomelo {
namespace {

constexpr const char* kTag = "PomeloClient";

// CLOSED is not final, since InitClient() leaves it for CONNECTING.
bool IsFinal(NetWorkState state) {
    return state == NetWorkState::DISCONNECTED || state == NetWorkState::TIMEOUT ||
           state == NetWorkState::ERROR;
}

// An empty handler is not stored and gives 0. Real ids start at 1 and come from one counter shared
// by the three handler lists, so 0 is free to mean "not added".
template <typename Handler>
uint64_t AddTo(std::vector<std::pair<uint64_t, Handler>>& list, uint64_t& nextId, Handler handler) {
    if (!handler)
        return 0;
    uint64_t id = nextId++;
    list.emplace_back(id, std::move(handler));
    return id;
}

template <typename Handler>
void RemoveFrom(std::vector<std::pair<uint64_t, Handler>>& list, uint64_t id) {
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace

// The checks run when the engine executes the work, not when it is posted. `alive` must be tested
// first, because `client` may already be destroyed and must not be read then. For example, work
// carrying generation 3 is dropped once InitClient() has raised the client to 4.
void PomeloClient::MainThreadLink::post(std::function<void(PomeloClient&)> work) const {
    Engine::Instance().Post(
        [alive = alive, generation = generation, client = client, work = std::move(work)] {
            if (alive.expired() || client->_generation != generation || client->_disposed)
                return;
            work(*client);
        });
}

PomeloClient::PomeloClient() : eventManager(std::make_shared<EventManager>()) {}

PomeloClient::~PomeloClient() {
    disconnect();
    stopWorker();
}

// The context must be restarted because an earlier run() that ended leaves it stopped. The work
// guard keeps run() from returning while no socket operation is pending.
void PomeloClient::startWorker() {
    if (_thread.joinable())
        return;
    _io.restart();
    _work.emplace(_io.get_executor());
    _thread = std::thread([this] { _io.run(); });
}

// Dropping the guard lets run() return once the queued handlers and open operations are finished,
// and the join waits for that. It must not be called from the socket thread, which cannot join
// itself.
void PomeloClient::stopWorker() {
    _work.reset();
    if (_thread.joinable())
        _thread.join();
}

void PomeloClient::InitClient(const std::string& host, int port, std::function<void()> callback) {
    if (!_disposed && _netWorkState != NetWorkState::CLOSED) {
        Log::Warning(kTag, "InitClient(): the previous connection is closed first");
        disconnect();
    }
    // Raising the number makes the time-out and posted work of the previous attempt recognisable
    // as stale.
    ++_generation;
    _disposed = false;
    // Set directly, because NetWorkChanged() refuses to leave a final state.
    _netWorkState = NetWorkState::CLOSED;
    // Route handlers added with on() before this call go with the old manager, so they have to be
    // registered afterwards.
    eventManager = std::make_shared<EventManager>();
    NetWorkChanged(NetWorkState::CONNECTING);

    if (port <= 0 || port > 65535) {
        // The exception is raised before the state change here and in the other failure paths:
        // ERROR leads to disconnect(), which clears the exception handlers.
        RaiseException(ErrStartConnect, "invalid port " + std::to_string(port));
        NetWorkChanged(NetWorkState::ERROR);
        return;
    }
    startWorker();
    socket = std::make_shared<asio::ip::tcp::socket>(_io);
    uint64_t generation = _generation;
    // The handle is a member: the client's end cancels the timer.
    _timeoutTimer = Timer::Delay(timeoutSec, [this, generation] {
        if (generation != _generation)
            return;
        if (_netWorkState == NetWorkState::CONNECTING)
            NetWorkChanged(NetWorkState::TIMEOUT);
    });

    std::error_code ec;
    // A literal address skips the name lookup and connects at once.
    auto address = asio::ip::make_address(host, ec);
    if (!ec && address.is_v4()) {
        beginConnect({address, static_cast<unsigned short>(port)}, std::move(callback));
        return;
    }
    if (!ec) {
        // An IPv6 literal: the client speaks IPv4 only.
        RaiseException(ErrResolveHost, "can not parse host : " + host);
        NetWorkChanged(NetWorkState::ERROR);
        return;
    }
    _resolver = std::make_shared<asio::ip::tcp::resolver>(_io);
    _resolver->async_resolve(
        asio::ip::tcp::v4(), host, std::to_string(port),
        [link = link(), host, callback = std::move(callback)](
            const std::error_code& error, asio::ip::tcp::resolver::results_type results) mutable {
            // This part runs on the socket thread, so it only picks the first IPv4 result and
            // leaves the client alone. An empty `endpoint` is treated as a failed lookup.
            std::optional<asio::ip::tcp::endpoint> endpoint;
            for (const auto& entry : results) {
                if (entry.endpoint().address().is_v4()) {
                    endpoint = entry.endpoint();
                    break;
                }
            }
            link.post([error, endpoint, host, callback = std::move(callback)](PomeloClient& c) {
                if (error || !endpoint) {
                    c.RaiseException(ErrResolveHost, "can not parse host : " + host);
                    c.NetWorkChanged(NetWorkState::ERROR);
                    return;
                }
                if (c._netWorkState == NetWorkState::CONNECTING)
                    c.beginConnect(*endpoint, callback);
            });
        });
}

void PomeloClient::beginConnect(const asio::ip::tcp::endpoint& endpoint,
                                std::function<void()> callback) {
    std::error_code ec;
    socket->open(asio::ip::tcp::v4(), ec);
    if (ec) {
        RaiseException(ErrStartConnect, ec.message());
        NetWorkChanged(NetWorkState::ERROR);
        return;
    }
    socket->async_connect(endpoint, [link = link(), callback = std::move(callback)](
                                        const std::error_code& error) mutable {
        link.post([error, callback = std::move(callback)](PomeloClient& c) mutable {
            c.onConnected(error, std::move(callback));
        });
    });
}

void PomeloClient::onConnected(const std::error_code& ec, std::function<void()> callback) {
    if (_disposed || !socket)
        return;
    if (ec) {
        RaiseException(ErrFinishConnect, ec.message());
        if (_netWorkState != NetWorkState::TIMEOUT)
            NetWorkChanged(NetWorkState::ERROR);
        return;
    }
    // The protocol takes over the connected socket. Clearing the member afterwards means
    // disconnect() closes it through the protocol and not as a pending socket.
    _protocol =
        std::make_shared<Protocol>(*this, std::move(*socket), maxBodyLength, receiveQueueLimit);
    socket.reset();
    NetWorkChanged(NetWorkState::CONNECTED);
    if (callback && !_disposed)
        callback();
}

bool PomeloClient::connect() {
    return connect(boost::json::object(), nullptr);
}

bool PomeloClient::connect(HandshakeHandler callback) {
    return connect(boost::json::object(), std::move(callback));
}

bool PomeloClient::connect(const boost::json::object& user) {
    return connect(user, nullptr);
}

bool PomeloClient::connect(const boost::json::object& user, HandshakeHandler callback) {
    // The handshake can start only once per connection: after start() the protocol is expected to
    // have left this state, and another call ends in exception 201.
    if (_disposed || !_protocol || _protocol->state() != ProtocolState::start) {
        const std::string message = "connect(): no connection to start the handshake on";
        Log::Error(kTag, message);
        RaiseException(ErrStartHandshake, message);
        return false;
    }
    if (_updater)
        _updater->_Destory();
    _updater = &TranspotUpdate::Create();
    _protocol->start(user, std::move(callback), *_updater);
    return true;
}

// Needs a live _protocol, which request() ensures through IsConnect(). After 2147483647 the
// counter goes back to 1, so 0 is not handed out, and an id still known to the event manager or
// the message protocol is passed over.
uint32_t PomeloClient::nextRequestId() {
    for (;;) {
        uint32_t id = _reqId;
        _reqId = _reqId >= MessageProtocol::MaxRequestId ? 1 : _reqId + 1;
        if (!eventManager->HasCallBack(id) && !_protocol->messageProtocol().awaits(id))
            return id;
    }
}

void PomeloClient::setReqId(uint32_t id) {
    _reqId = id == 0 || id > MessageProtocol::MaxRequestId ? 1 : id;
}

uint32_t PomeloClient::request(std::string_view route, ResponseHandler callback) {
    return request(route, emptyMsg, std::move(callback));
}

uint32_t PomeloClient::request(std::string_view route, const boost::json::value& msg,
                               ResponseHandler callback) {
    if (!IsConnect()) {
        Log::Warning(kTag, "request(): not connected, dropped Route=" + std::string(route));
        return 0;
    }
    uint32_t id = nextRequestId();
    // Registered only once sent: a request that never left cannot leave a callback behind.
    if (!_protocol->send(route, id, msg)) {
        // Puts the unused id back, so the next request tries the same number again.
        _reqId = id;
        return 0;
    }
    // A response cannot overtake this registration, because received packages are handled on this
    // same thread.
    eventManager->AddCallBack(id, std::move(callback));
    return id;
}

bool PomeloClient::notify(std::string_view route, const boost::json::value& msg) {
    if (!IsConnect()) {
        Log::Warning(kTag, "notify(): not connected, dropped Route=" + std::string(route));
        return false;
    }
    // Id 0 marks a message without a response; request ids start at 1.
    return _protocol->send(route, 0, msg);
}

PomeloClient::HandlerId PomeloClient::on(const std::string& route, PushHandler handler) {
    return eventManager ? eventManager->AddOnEvent(route, std::move(handler)) : 0;
}

void PomeloClient::removeEvent(const std::string& route, HandlerId id) {
    if (eventManager)
        eventManager->RemoveOnEvent(route, id);
}

// CONNECTED alone is not enough: until the handshake has brought the protocol to its working
// state, this returns false and sends are dropped.
bool PomeloClient::IsConnect() const {
    return !_disposed && !IsFinal(_netWorkState) && _protocol &&
           _protocol->state() == ProtocolState::working;
}

// The first final state wins; later changes are ignored until InitClient() resets the state.
void PomeloClient::NetWorkChanged(NetWorkState state) {
    if (_disposed || IsFinal(_netWorkState))
        return;
    _netWorkState = state;
    Log::Info(kTag, std::string("NetWorkChanged : ") + ToString(state));
    // The handlers are copied because disconnect() below clears the list, and they must still hear
    // about the final state. The posted work therefore checks only that the client exists, not
    // whether it is disposed.
    std::vector<StateHandler> handlers;
    for (const auto& [id, handler] : _stateHandlers)
        handlers.push_back(handler);
    if (!handlers.empty()) {
        Engine::Instance().Post(
            [alive = std::weak_ptr<int>(_alive), handlers = std::move(handlers), state] {
                if (alive.expired())
                    return;
                for (const auto& handler : handlers)
                    handler(state);
            });
    }
    if (IsFinal(state))
        disconnect();
}

void PomeloClient::RaiseException(int code, const std::string& message) {
    Log::Warning(kTag, "exception " + std::to_string(code) + ": " + message);
    // Handlers run at once and may add, remove or dispose, so the loop walks a copy.
    std::vector<ExceptionHandler> handlers;
    for (const auto& [id, handler] : _exceptionHandlers)
        handlers.push_back(handler);
    for (const auto& handler : handlers)
        handler(code, message);
}

void PomeloClient::OnDisconnect(const std::string& reason) {
    if (_disposed)
        return;
    Log::Info(kTag, "OnDisconnect(): " + reason);
    if (_updater)
        _updater->Close();
    NetWorkChanged(NetWorkState::DISCONNECTED);
}

// A stream fault ends as DISCONNECTED, not ERROR; only the extra error log tells it from a normal
// close.
void PomeloClient::OnStreamFault(const std::string& error) {
    if (_disposed)
        return;
    Log::Error(kTag, "closing the connection: " + error);
    OnDisconnect(error);
}

void PomeloClient::TestDisconnectByPeer() {
    if (_disposed)
        return;
    // Once receiving has started, the close takes the path a real one takes, through the socket
    // thread.
    if (_protocol && _protocol->state() != ProtocolState::start) {
        _protocol->transporter()->simulatePeerClosed();
        return;
    }
    OnDisconnect("the server closed the connection");
}

void PomeloClient::disconnect() {
    if (_disposed)
        return;
    // Set before any teardown, so a nested call from a handler returns at the top. _netWorkState
    // is left as it was, which is why IsConnect() tests this flag too.
    _disposed = true;
    _timeoutTimer.Cancel();
    _timeoutTimer = TimerHandle();
    if (_updater) {
        _updater->_Destory();
        _updater.Reset();
    }
    if (_protocol) {
        _protocol->messageProtocol().clear();
        _protocol->close();
        _protocol.reset();
    }
    // Disposing drops the waiting callbacks, and the fresh manager keeps later calls such as on()
    // from meeting a null pointer.
    if (eventManager) {
        eventManager->Dispose();
        eventManager = std::make_shared<EventManager>();
    }
    // A lookup or connect may still be using these objects on the socket thread, and asio objects
    // must not be used from two threads at once. The cancel and close are therefore queued there,
    // with the lambda sharing ownership until they have run. This has to be posted before
    // stopWorker(), whose join waits for it.
    auto resolver = std::move(_resolver);
    auto pendingSocket = std::move(socket);
    if (resolver || pendingSocket) {
        asio::post(_io, [resolver, pendingSocket] {
            if (resolver)
                resolver->cancel();
            if (pendingSocket) {
                std::error_code ignored;
                pendingSocket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                pendingSocket->close(ignored);
            }
        });
    }
    // Subscriptions do not survive a disconnect; a caller that reuses the client has to add them
    // again.
    _stateHandlers.clear();
    _exceptionHandlers.clear();
    _pomeloExceptionHandlers.clear();
    // Every socket operation ends once its socket is closed; then the thread has no work left.
    stopWorker();
}

PomeloClient::HandlerId PomeloClient::AddNetWorkStateChanged(StateHandler handler) {
    return AddTo(_stateHandlers, _nextHandlerId, std::move(handler));
}

void PomeloClient::RemoveNetWorkStateChanged(HandlerId id) {
    RemoveFrom(_stateHandlers, id);
}

PomeloClient::HandlerId PomeloClient::AddOnException(ExceptionHandler handler) {
    return AddTo(_exceptionHandlers, _nextHandlerId, std::move(handler));
}

void PomeloClient::RemoveOnException(HandlerId id) {
    RemoveFrom(_exceptionHandlers, id);
}

PomeloClient::HandlerId PomeloClient::AddOnPomeloException(ExceptionHandler handler) {
    return AddTo(_pomeloExceptionHandlers, _nextHandlerId, std::move(handler));
}

void PomeloClient::RemoveOnPomeloException(HandlerId id) {
    RemoveFrom(_pomeloExceptionHandlers, id);
}

}  // namespace tolvaro::pomelo
