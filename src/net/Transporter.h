#pragma once

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/Package.h"
#include "net/PackageAssembler.h"
#include "net/StateObject.h"
#include "net/TranspotUpdate.h"

namespace tolvaro::pomelo {

enum class TransportState { readHead = 1, readBody = 2, closed = 3 };

// Owns the socket once it is connected. Socket work runs on the connection's socket thread:
// receives are assembled into whole packages and queued under one lock; the main thread takes
// one package per fixed step (Update) and handles it outside the lock. Every send, whichever
// thread asks for it, goes through one queue on the socket thread, so packages never interleave
// on the wire.
class Transporter : public std::enable_shared_from_this<Transporter> {
  public:
    static constexpr int HeadLength = 4;
    static constexpr size_t BufferSize = StateObject::BufferSize;

    // Main thread: handles one whole package (header and body).
    using MessageProcesser = std::function<void(Bytes&& package)>;
    // Socket thread, at most once per transporter: the stream ended, failed or was malformed.
    using DisconnectHandler = std::function<void(const std::string& reason, bool malformed)>;

    Transporter(asio::ip::tcp::socket socket, size_t maxBodyLength);

    // Main thread: hooks Update into the updater and issues the first receive.
    void start(const std::shared_ptr<TranspotUpdate>& updater, MessageProcesser processer,
               DisconnectHandler onDisconnect);
    // Any thread. Dropped once the transport is closed; errors while sending are ignored (a
    // broken connection shows on the receiving side).
    void send(Bytes package);
    // Main thread: hands at most one queued package to the processer.
    void Update();
    // Any thread, idempotent: stops receiving and sending and closes the socket.
    void close();
    // Acts as if the server had closed the stream.
    void simulatePeerClosed();

    TransportState transportState() const { return _transportState.load(); }
    size_t queuedPackages() const;
    asio::any_io_executor executor() const { return _executor; }

  private:
    void receive();
    void onReceived(const std::error_code& ec, size_t bytes);
    void writeNext();
    void raiseDisconnect(const std::string& reason, bool malformed);

    asio::ip::tcp::socket _socket;
    // Copied once, so other threads can post without touching the socket object.
    const asio::any_io_executor _executor;
    StateObject _stateObject;
    PackageAssembler _assembler;
    std::atomic<TransportState> _transportState{TransportState::readHead};
    std::atomic<bool> _disconnectRaised{false};
    MessageProcesser _messageProcesser;
    DisconnectHandler _onDisconnect;

    // Socket thread only.
    std::deque<Bytes> _sendQueue;
    bool _onSending = false;

    mutable std::mutex _lock;
    std::deque<Bytes> _seqReceiveMsg;
};

}  // namespace tolvaro::pomelo
