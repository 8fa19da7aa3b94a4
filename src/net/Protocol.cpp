/*
 * Runs one session with the server, from the handshake through the working state until it is
 * closed. Packages from the transporter arrive in processMessage, which acts on their type and the
 * current state: the handshake reply sets up message coding and the heartbeat, and later data goes
 * through dispatch to the client's event registry. Stream ends and kicks are reported to the
 * owning client. The object must already be held by a shared_ptr when start is called.
 */
#include "net/Protocol.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"
#include "net/PackageProtocol.h"
#include "net/PomeloClient.h"

namespace tolvaro::pomelo {
namespace {

constexpr const char* kTag = "Protocol";
// A day; keeps the interval in milliseconds within an int.
constexpr int64_t kMaxHeartbeatSeconds = 86400;

std::string RouteText(std::string_view route) {
    return std::string(route);
}

}  // namespace

Protocol::Protocol(PomeloClient& owner, asio::ip::tcp::socket socket, size_t maxBodyLength,
                   ReceiveQueueLimit receiveQueueLimit)
    : pc(owner),
      _transporter(
          std::make_shared<Transporter>(std::move(socket), maxBodyLength, receiveQueueLimit)),
      _handshake(*this) {}

void Protocol::start(const boost::json::object& user, HandShakeService::Callback callback,
                     TranspotUpdate& updater) {
    // The processer may outlive a dispose that happens inside it; it keeps the protocol alive
    // for the rest of the package it is handling.
    auto self = shared_from_this();
    // The protocol owns the transporter, so a strong reference in the transporter's callbacks
    // would form a cycle that keeps both alive.
    std::weak_ptr<Protocol> weak = self;
    _transporter->start(
        updater,
        [weak](Bytes&& package) {
            if (auto protocol = weak.lock())
                protocol->processMessage(std::move(package));
        },
        [weak](const std::string& reason, bool fault) {
            if (auto protocol = weak.lock())
                protocol->onStreamEnd(reason, fault);
        });
    _handshake.request(user, std::move(callback));
    // A handshake reply is accepted only in this state.
    _state = ProtocolState::handshaking;
}

bool Protocol::send(std::string_view route, uint32_t id, const boost::json::value& msg) {
    // Messages are refused during the handshake too, since the route dictionary and the
    // definitions needed to encode them come with its reply.
    if (_state != ProtocolState::working) {
        Log::Warning(kTag, "send(): not connected, dropped Route=" + RouteText(route));
        return false;
    }
    try {
        _transporter->send(_messageProtocol.encodePackage(route, id, msg));
        return true;
    } catch (const std::length_error&) {
        // This handler must stay above the general one, because std::length_error derives from
        // std::exception and would otherwise be caught there.
        Log::Error(kTag, "send(): Route=" + RouteText(route) + ": the message is too long");
        return false;
    } catch (const std::exception& e) {
        Log::Error(kTag, "send(): Route=" + RouteText(route) + ": " + e.what());
        return false;
    }
}

// Unlike the overload for routes, this one does not check the state, so packages can go out before
// the handshake is complete.
void Protocol::send(PackageType type, const Bytes& body) {
    _transporter->send(PackageProtocol::encode(type, body));
}

void Protocol::processMessage(Bytes&& raw) {
    auto package = PackageProtocol::decode(raw);
    if (!package)
        return;
    switch (package->type) {
        case PackageType::PKG_HANDSHAKE: {
            // A second handshake reply in a working session would otherwise replace the message
            // coding and the heartbeat service underway.
            if (_state != ProtocolState::handshaking)
                return;
            std::string_view text(reinterpret_cast<const char*>(package->body.data()),
                                  package->body.size());
            auto reply = json::Parse(text, kTag);
            if (!reply) {
                Log::Error(kTag, "Handshake error! Please check your handshake config.");
                return;
            }
            processHandshakeData(*reply);
            return;
        }
        case PackageType::PKG_HANDSHAKE_ACK:
            return;
        case PackageType::PKG_HEARTBEAT:
            if (_state == ProtocolState::working && _heartBeatService)
                _heartBeatService->resetTimeout();
            return;
        case PackageType::PKG_DATA: {
            if (_state != ProtocolState::working)
                return;
            // Data counts as a sign of life just like a heartbeat, so a busy server does not run
            // into the time-out.
            if (_heartBeatService)
                _heartBeatService->resetTimeout();
            std::string error;
            // A body that cannot be decoded is reported as a stream fault and not merely skipped.
            if (!_messageProtocol.decode(package->body, error,
                                         [this](const Message& message) { dispatch(message); }))
                pc.OnStreamFault("malformed package from the server: " + error);
            return;
        }
        case PackageType::PKG_KICK:
            pc.OnDisconnect("kicked by the server");
            return;
    }
    Log::Warning(kTag, "processMessage(): dropped a package of unknown type " +
                           std::to_string(static_cast<int>(package->type)));
}

void Protocol::onStreamEnd(const std::string& reason, bool fault) {
    if (fault)
        pc.OnStreamFault(reason);
    else
        pc.OnDisconnect(reason);
}

void Protocol::dispatch(const Message& message) {
    // The registry stays alive while its handlers run, even if one of them disposes the client.
    auto eventManager = pc.eventManagerRef();
    if (!eventManager)
        return;
    if (message.type == MessageType::MSG_RESPONSE) {
        // Id 0 is turned away before the registry is asked; a false result from the registry gets
        // the same log line.
        if (message.id == 0 || !eventManager->InvokeCallBack(message.id, message.data))
            Log::Debug(kTag, "dispatch(): dropped the response " + std::to_string(message.id) +
                                 " that nobody awaits");
        return;
    }
    if (message.type == MessageType::MSG_PUSH) {
        eventManager->InvokeOnEvent(message.route, message.data);
        return;
    }
    Log::Debug(kTag, "dispatch(): dropped a server-sent request or notify");
}

void Protocol::processHandshakeData(const boost::json::value& msg) {
    const auto* reply = msg.if_object();
    const auto* code = reply ? reply->if_contains("code") : nullptr;
    const auto* sys = reply ? reply->if_contains("sys") : nullptr;
    // AsInt gives an empty optional for a code that is not an integer, and that compares unequal
    // to 200, so such a reply is refused as well.
    if (!code || !sys || !sys->is_object() || json::AsInt(*code) != 200) {
        // The caller's own time-out ends the attempt.
        Log::Error(kTag, "Handshake error! Please check your handshake config.");
        return;
    }
    json::Reader sysReader(sys->get_object(), kTag);
    static const boost::json::object kEmpty;
    const auto* dict = sysReader.Object("dict");
    const auto* protos = sysReader.Object("protos");
    const boost::json::object* serverProtos = nullptr;
    const boost::json::object* clientProtos = nullptr;
    if (protos) {
        json::Reader protoReader(*protos, kTag);
        serverProtos = protoReader.Object("server");
        clientProtos = protoReader.Object("client");
    }
    // Absent parts are replaced by empty objects, so a reply without a dictionary or definitions
    // still completes the handshake.
    _messageProtocol = MessageProtocol(dict ? *dict : kEmpty, serverProtos ? *serverProtos : kEmpty,
                                       clientProtos ? *clientProtos : kEmpty);

    // A heartbeat of -5 becomes 0 and 90000 becomes 86400, or 86400000 ms. At 0 the service is
    // created but not started.
    int64_t seconds = std::clamp<int64_t>(sysReader.Int("heartbeat", 0), 0, kMaxHeartbeatSeconds);
    _heartBeatService = std::make_shared<HeartBeatService>(static_cast<int>(seconds * 1000));
    if (seconds >= 1) {
        // The heartbeat callbacks hold the transporter weakly, so a pending timer does not keep it
        // alive.
        std::weak_ptr<Transporter> transporter = _transporter;
        _heartBeatService->start(
            _transporter->executor(),
            [transporter] {
                if (auto t = transporter.lock())
                    t->sendHeartbeat();
            },
            [transporter] {
                if (auto t = transporter.lock())
                    t->endStream(
                        "no sign of life from the server for more than twice the "
                        "heartbeat");
            });
    }

    // The order matters: the acknowledgement goes out before any message, and the state changes
    // before the callback runs, because send() would drop whatever the callback sends in any other
    // state.
    _handshake.ack();
    _state = ProtocolState::working;
    const auto* user = reply->if_contains("user");
    _handshake.invokeCallback(
        user && user->is_object() ? *user : boost::json::value(boost::json::object()));
}

void Protocol::close() {
    // The state changes first, so that messages sent or received while the rest shuts down are
    // already turned away. The heartbeat service is still null if the handshake never succeeded.
    _state = ProtocolState::closed;
    if (_heartBeatService)
        _heartBeatService->stop();
    _transporter->close();
}

}  // namespace tolvaro::pomelo
