/*
 * Moves packages between a connected socket and the main thread. Received bytes go from receive()
 * through onReceived() and the assembler into a bounded queue, which Update() empties one package
 * per call. Outgoing packages are posted to the socket's executor and written one after another by
 * writeNext(). An end of the stream is recorded under the same lock as the receive queue, then
 * close() stops both directions and Update() reports it.
 */
#include "net/Transporter.h"

#include <asio/buffer.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include "engine/FrameCosts.h"
#include "net/PackageProtocol.h"

namespace tolvaro::pomelo {

// The executor is read from _socket, so _socket must stay declared before _executor in the class.
Transporter::Transporter(asio::ip::tcp::socket socket, size_t maxBodyLength,
                         ReceiveQueueLimit limit)
    : _socket(std::move(socket)),
      _executor(_socket.get_executor()),
      _assembler(maxBodyLength),
      _limit(limit) {}

void Transporter::start(TranspotUpdate& updater, MessageProcesser processer,
                        DisconnectHandler onDisconnect) {
    _messageProcesser = std::move(processer);
    _onDisconnect = std::move(onDisconnect);
    std::weak_ptr<Transporter> weak = weak_from_this();
    // The updater gets a weak pointer, so its hook does not keep the transporter alive; pending
    // socket work holds a shared one.
    updater.SetUpdate([weak] {
        if (auto self = weak.lock())
            self->Update();
    });
    updater.Begin();
    asio::post(_executor, [self = shared_from_this()] { self->receive(); });
}

void Transporter::receive() {
    if (_transportState == TransportState::closed)
        return;
    // One read is open at a time. The single buffer is reused, so the next read starts only after
    // onReceived() has fed the last bytes to the assembler.
    _socket.async_read_some(asio::buffer(_stateObject.buffer),
                            [self = shared_from_this()](const std::error_code& ec, size_t bytes) {
                                self->onReceived(ec, bytes);
                            });
}

void Transporter::onReceived(const std::error_code& ec, size_t bytes) {
    if (_transportState == TransportState::closed)
        return;
    if (ec || bytes == 0) {
        endStream(ec == asio::error::eof || !ec ? "the server closed the connection"
                                                : "receive failed: " + ec.message());
        return;
    }
    bool full = false;
    // One read can complete several packages. After the first refusal the rest are skipped, and
    // the return below adds no second end because enqueue() has already recorded one.
    bool ok = _assembler.feed(std::span(_stateObject.buffer.data(), bytes), [&](Bytes&& pkg) {
        if (!full)
            full = !enqueue(std::move(pkg));
    });
    if (full)
        return;
    if (!ok) {
        endStream("malformed stream: " + _assembler.error(), true);
        return;
    }
    // A close from another thread must not be overwritten by the reading stage.
    TransportState stage =
        _assembler.inBody() ? TransportState::readBody : TransportState::readHead;
    TransportState seen = _transportState.load();
    // A failed exchange reloads seen, so the loop stops either when the stage is stored or when it
    // finds closed.
    while (seen != TransportState::closed && !_transportState.compare_exchange_weak(seen, stage)) {
    }
    receive();
}

bool Transporter::enqueue(Bytes&& package) {
    // Built under the lock but used after its release, because end() locks the same mutex, which
    // is not recursive.
    std::string refusal;
    {
        std::lock_guard lock(_lock);
        // Both bounds are inclusive: with a limit of 1000 packages, the 1000th is taken and the
        // next refused.
        if (_seqReceiveMsg.size() < _limit.maxPackages &&
            _queuedBytes + package.size() <= _limit.maxBytes) {
            _queuedBytes += package.size();
            _seqReceiveMsg.push_back(std::move(package));
            return true;
        }
        refusal = "receive queue full: " + std::to_string(_seqReceiveMsg.size()) + " packages of " +
                  std::to_string(_queuedBytes) + " bytes wait to be handled and a package of " +
                  std::to_string(package.size()) + " bytes arrived; the limit is " +
                  std::to_string(_limit.maxPackages) + " packages or " +
                  std::to_string(_limit.maxBytes) + " bytes";
    }
    // The server sends faster than the client handles packages: rather than fall further
    // behind, the connection ends now, without handling what the queue holds.
    end({std::move(refusal), true, true});
    return false;
}

void Transporter::endStream(const std::string& reason, bool fault) {
    end({reason, fault, false});
}

void Transporter::end(End end) {
    if (_transportState == TransportState::closed)
        return;
    {
        std::lock_guard lock(_lock);
        if (_end)
            return;
        _end = std::move(end);
    }
    close();
}

void Transporter::simulatePeerClosed() {
    asio::post(_executor, [self = shared_from_this()] {
        self->endStream("the server closed the connection");
    });
}

void Transporter::send(Bytes package) {
    queue({std::move(package), nullptr});
}

void Transporter::sendHeartbeat() {
    queue({{}, &PackageProtocol::heartbeat()});
}

void Transporter::queue(Outgoing package) {
    if (_transportState == TransportState::closed)
        return;
    asio::post(_executor, [self = shared_from_this(), package = std::move(package)]() mutable {
        // Checked again because close() may have run between the post and this call.
        if (self->_transportState == TransportState::closed)
            return;
        self->_sendQueue.push_back(std::move(package));
        if (!self->_onSending)
            self->writeNext();
    });
}

// The front entry stays in the deque until its write completes, since the buffer points into it.
// Adding at the back of a deque leaves that reference valid.
void Transporter::writeNext() {
    _onSending = true;
    asio::async_write(
        _socket, asio::buffer(_sendQueue.front().bytes()),
        [self = shared_from_this()](const std::error_code& ec, size_t) {
            if (!self->_sendQueue.empty())
                self->_sendQueue.pop_front();
            if (ec || self->_transportState == TransportState::closed || self->_sendQueue.empty()) {
                self->_onSending = false;
                return;
            }
            self->writeNext();
        });
}

void Transporter::Update() {
    Bytes package;
    std::optional<End> end;
    {
        std::lock_guard lock(_lock);
        if (_endHandled)
            return;
        // With three packages queued, an ordinary end is reported on the fourth call; an end
        // marked first is reported on the next one.
        if (_end && (_end->first || _seqReceiveMsg.empty())) {
            _endHandled = true;
            end = _end;
        } else if (!_seqReceiveMsg.empty()) {
            package = std::move(_seqReceiveMsg.front());
            _seqReceiveMsg.pop_front();
            _queuedBytes -= package.size();
        } else {
            return;
        }
    }
    FrameCosts::MarkWork();
    // Outside the lock: a handler may close the connection, which waits for the socket thread.
    if (end) {
        if (_onDisconnect)
            _onDisconnect(end->reason, end->fault);
        return;
    }
    if (_messageProcesser)
        _messageProcesser(std::move(package));
}

void Transporter::close() {
    // The exchange lets just one caller post the socket's closing. No end is recorded here, so a
    // plain close() does not lead to the disconnect handler.
    if (_transportState.exchange(TransportState::closed) == TransportState::closed)
        return;
    asio::post(_executor, [self = shared_from_this()] {
        std::error_code ignored;
        self->_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        self->_socket.close(ignored);
    });
}

size_t Transporter::queuedPackages() const {
    // Both threads change the deque, so even its size is read under the lock.
    std::lock_guard lock(_lock);
    return _seqReceiveMsg.size();
}

size_t Transporter::queuedBytes() const {
    std::lock_guard lock(_lock);
    return _queuedBytes;
}

}  // namespace tolvaro::pomelo
