/*
 * Carries the connection interface over one socket client that the object owns. Outgoing calls
 * pass through to that client, while incoming replies and pushes are first narrowed from any JSON
 * value to an object, so handlers never have to check the kind themselves. State handlers are
 * filed under an owner pointer and the exception handler has a single slot, so registering again
 * replaces the earlier handler instead of adding a second one.
 */
#include "net/PomeloConnection.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "PomeloConnection";

// Replies and pushes that are not JSON objects carry nothing the client can read.
const json::object* AsObject(const boost::json::value& data, const std::string& what) {
    if (const json::object* object = data.if_object())
        return object;
    Log::Error(kTag, what + ": the message is not a JSON object; dropped");
    return nullptr;
}

}  // namespace

PomeloConnection::PomeloConnection(const pomelo::ReceiveQueueLimit& receiveQueueLimit)
    : _client(std::make_unique<pomelo::PomeloClient>()) {
    _client->receiveQueueLimit = receiveQueueLimit;
}

PomeloConnection::~PomeloConnection() {
    // The body runs before any member is destroyed, so the client shuts down while the guard and
    // the handler map still exist.
    _client->Dispose();
}

void PomeloConnection::InitClient(const std::string& host, int port,
                                  std::function<void()> onConnected) {
    // The socket client hands state changes to its handlers on the next frame but calls the
    // connect completion at once; the completion goes the same way here, after the CONNECTED
    // change, so that nothing sent from it finds the connection still marked as connecting.
    auto connected = _guard.Guard([onConnected = std::move(onConnected)] {
        if (onConnected)
            onConnected();
    });
    _client->InitClient(host, port, [connected] { Engine::Instance().Post(connected); });
}

bool PomeloConnection::Connect(std::function<void(const json::object&)> onHandshake) {
    return _client->connect([onHandshake = std::move(onHandshake)](const boost::json::value& user) {
        // A handshake value that is not an object, null for example, still reaches the handler, as
        // an empty object. Unlike a bad reply or push it is not dropped, because the handler also
        // tells the caller that the handshake is done.
        static const json::object kEmpty;
        const json::object* object = user.if_object();
        if (onHandshake)
            onHandshake(object ? *object : kEmpty);
    });
}

uint32_t PomeloConnection::Request(const std::string& route, const json::object& msg,
                                   MessageHandler onResponse) {
    return _client->request(
        route, boost::json::value(msg),
        [route, onResponse = std::move(onResponse)](uint32_t, const boost::json::value& data) {
            // The route is captured only for the log text. A reply that is not an object is logged
            // and the handler is not run, so callers must not count on a call for every request.
            if (const json::object* object = AsObject(data, "Request(" + route + ")"))
                if (onResponse)
                    onResponse(*object);
        });
}

void PomeloConnection::Notify(const std::string& route, const json::object& msg) {
    _client->notify(route, boost::json::value(msg));
}

void PomeloConnection::On(const std::string& route, MessageHandler onPush) {
    _client->on(route, [route, onPush = std::move(onPush)](const boost::json::value& data) {
        if (const json::object* object = AsObject(data, "On(" + route + ")"))
            if (onPush)
                onPush(*object);
    });
}

bool PomeloConnection::IsConnect() const {
    return _client->IsConnect();
}

void PomeloConnection::Disconnect() {
    _client->disconnect();
}

void PomeloConnection::TestDisconnectByPeer() {
    _client->TestDisconnectByPeer();
}

void PomeloConnection::AddStateHandler(const void* owner, StateHandler handler) {
    // Assigning over an existing entry would lose the old handler's id and leave that handler
    // registered in the client with no way to take it out.
    RemoveStateHandler(owner);
    _stateHandlers[owner] =
        _client->AddNetWorkStateChanged([handler = std::move(handler)](NetWorkState state) {
            if (handler)
                handler(state);
        });
}

void PomeloConnection::RemoveStateHandler(const void* owner) {
    // An unknown owner is ignored, which the first AddStateHandler call for an owner relies on.
    if (auto it = _stateHandlers.find(owner); it != _stateHandlers.end()) {
        _client->RemoveNetWorkStateChanged(it->second);
        _stateHandlers.erase(it);
    }
}

void PomeloConnection::SetExceptionHandler(ExceptionHandler handler) {
    // Zero is the field's starting value, so the first call has nothing to remove. Later calls
    // take the previous handler out before adding the new one.
    if (_exceptionHandler != 0)
        _client->RemoveOnException(_exceptionHandler);
    _exceptionHandler = _client->AddOnException(std::move(handler));
}

NetConnectionFactory PomeloConnection::Factory(const pomelo::ReceiveQueueLimit& receiveQueueLimit) {
    // The limit is captured by value, so the factory stays usable after the argument, possibly a
    // temporary default, is gone.
    return [receiveQueueLimit] { return std::make_unique<PomeloConnection>(receiveQueueLimit); };
}

}  // namespace tolvaro
