#pragma once

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/Package.h"
#include "net/PackageAssembler.h"
#include "net/ReceiveQueueLimit.h"
#include "net/StateObject.h"
#include "net/TranspotUpdate.h"

namespace tolvaro::pomelo {

enum class TransportState { readHead = 1, readBody = 2, closed = 3 };

// Owns the socket once it is connected. Socket work runs on the connection's socket thread:
// receives are assembled into whole packages and queued under one lock; the main thread takes
// one package per fixed step (Update) and handles it outside the lock. The end of the stream
// takes its place in the same queue, so every package received before it is handled first; only
// a full queue ends the stream at once, without handling what it holds. Every send, whichever
// thread asks for it, goes through one queue on the socket thread, so packages never interleave
// on the wire.
class Transporter : public std::enable_shared_from_this<Transporter> {
  public:
    static constexpr int HeadLength = 4;
    static constexpr size_t BufferSize = StateObject::BufferSize;

    // Main thread: handles one whole package (header and body).
    using MessageProcesser = std::function<void(Bytes&& package)>;
    // Main thread, at most once per transporter: the stream ended. `fault`: it ended because the
    // server broke the protocol or its bounds (malformed stream, full receive queue).
    using DisconnectHandler = std::function<void(const std::string& reason, bool fault)>;

    Transporter(asio::ip::tcp::socket socket, size_t maxBodyLength, ReceiveQueueLimit limit = {});

    // Main thread: hooks Update into the updater and issues the first receive.
    void start(TranspotUpdate& updater, MessageProcesser processer, DisconnectHandler onDisconnect);
    // Any thread. Dropped once the transport is closed; errors while sending are ignored (a
    // broken connection shows on the receiving side).
    void send(Bytes package);
    // Any thread: queues the heartbeat package, which the send queue refers to instead of
    // holding a copy.
    void sendHeartbeat();
    // Main thread: hands at most one queued package to the processer, or, once they are all
    // handled, the end of the stream to the disconnect handler; nothing after the end.
    void Update();
    // Any thread, idempotent: stops receiving and sending and closes the socket. Raises nothing.
    void close();
    // Any thread: the stream is over (closed by the server, failed, or the server went silent).
    // Receiving stops; the end is handled after the packages already received. Only the first
    // end counts, and none after close().
    void endStream(const std::string& reason, bool fault = false);
    // Acts as if the server had closed the stream.
    void simulatePeerClosed();

    TransportState transportState() const { return _transportState.load(); }
    size_t queuedPackages() const;
    size_t queuedBytes() const;
    asio::any_io_executor executor() const { return _executor; }

  private:
    struct End {
        std::string reason;
        bool fault = false;
        // Handled before the packages still queued, which are then never handled.
        bool first = false;
    };

    void receive();
    void onReceived(const std::error_code& ec, size_t bytes);
    // Socket thread: false (and the stream ended) when the package does not fit the limit.
    bool enqueue(Bytes&& package);
    void end(End end);
    void writeNext();

    asio::ip::tcp::socket _socket;
    // Copied once, so other threads can post without touching the socket object.
    const asio::any_io_executor _executor;
    StateObject _stateObject;
    PackageAssembler _assembler;
    std::atomic<TransportState> _transportState{TransportState::readHead};
    const ReceiveQueueLimit _limit;
    MessageProcesser _messageProcesser;
    DisconnectHandler _onDisconnect;

    // A package waiting to be written: its own bytes, or a package that outlives the
    // transporter (the heartbeat).
    struct Outgoing {
        Bytes owned;
        const Bytes* kept = nullptr;
        const Bytes& bytes() const { return kept ? *kept : owned; }
    };
    void queue(Outgoing package);

    // Socket thread only.
    std::deque<Outgoing> _sendQueue;
    bool _onSending = false;

    // Guards the receive queue, its size in bytes and the end of the stream.
    mutable std::mutex _lock;
    std::deque<Bytes> _seqReceiveMsg;
    size_t _queuedBytes = 0;
    std::optional<End> _end;
    bool _endHandled = false;
};

}  // namespace tolvaro::pomelo
