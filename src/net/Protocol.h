#pragma once

#include <asio/ip/tcp.hpp>
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/HandShakeService.h"
#include "net/HeartBeatService.h"
#include "net/MessageProtocol.h"
#include "net/Package.h"
#include "net/Transporter.h"

namespace tolvaro::pomelo {

class PomeloClient;

enum class ProtocolState { start = 1, handshaking = 2, working = 3, closed = 4 };

// One connection's protocol: handshake, heartbeat, message encoding and the handling of each
// received package. Lives on the main thread; only the transporter and the heartbeat timer
// work on the socket thread.
class Protocol : public std::enable_shared_from_this<Protocol> {
  public:
    Protocol(PomeloClient& pc, asio::ip::tcp::socket socket, size_t maxBodyLength,
             ReceiveQueueLimit receiveQueueLimit);

    // Starts receiving and sends the handshake.
    void start(const boost::json::object& user, HandShakeService::Callback callback,
               TranspotUpdate& updater);

    // A request (id > 0) or notify; only while working. Returns false when nothing was sent.
    bool send(std::string_view route, uint32_t id, const boost::json::value& msg);
    void send(PackageType type, const Bytes& body);

    // Main thread: one whole package from the transporter.
    void processMessage(Bytes&& package);
    // Main thread: the end of the stream, after every package received before it.
    void onStreamEnd(const std::string& reason, bool fault);

    // Any thread but the socket thread's handlers; idempotent.
    void close();

    ProtocolState state() const { return _state; }
    MessageProtocol& messageProtocol() { return _messageProtocol; }
    const std::shared_ptr<HeartBeatService>& heartBeatService() const { return _heartBeatService; }
    const std::shared_ptr<Transporter>& transporter() const { return _transporter; }

  private:
    void processHandshakeData(const boost::json::value& msg);
    void dispatch(const Message& message);

    PomeloClient& pc;
    std::shared_ptr<Transporter> _transporter;
    HandShakeService _handshake;
    std::shared_ptr<HeartBeatService> _heartBeatService;
    MessageProtocol _messageProtocol;
    ProtocolState _state = ProtocolState::start;
};

}  // namespace tolvaro::pomelo
