/*
 * Plays the server's end of one client connection on the test's own thread. Each blocking call
 * starts an asynchronous operation and hands it to runUntil, which alternates between the socket's
 * io_context and engine steps until the operation ends or its time is up. Incoming bytes go
 * through fill into the assembler, which queues whole packages in _received for read to decode one
 * at a time. Outgoing packages are encoded and written directly. The free functions StepUntil and
 * StepFor step the same engine clock for tests that wait without a peer.
 */
#include "net/FakePomeloPeer.h"

#include <algorithm>
#include <array>
#include <asio/error.hpp>
#include <asio/write.hpp>
#include <thread>

#include "engine/Engine.h"
#include "net/PackageProtocol.h"
#include "support/LoadMargin.h"

namespace tolvaro::testing {

using asio::ip::tcp;
using pomelo::Bytes;
using pomelo::PackageType;

FakePomeloPeer::FakePomeloPeer()
    : _acceptor(_io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), _socket(_io) {
    // Port 0 in the bind lets the system pick a free port, so the real number is known only after
    // binding and is read back here.
    _port = _acceptor.local_endpoint().port();
}

FakePomeloPeer::~FakePomeloPeer() {
    close();
}

namespace {

std::chrono::milliseconds Margin(std::chrono::milliseconds timeout) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(timeout * kLoadMargin);
}

// Steps the engine by the real time since the last call, so engine and wall clock agree while
// a test waits on sockets.
void PumpEngine() {
    static auto last = std::chrono::steady_clock::now();
    auto now = std::chrono::steady_clock::now();
    double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    // A gap of 300 ms between two calls steps the engine by only 0.05 s, so a pause in the test
    // does not fire many timers at once. Two calls in quick succession still step by 0.001 s.
    Engine::Instance().Step(std::clamp(elapsed, 0.001, 0.05));
}

}  // namespace

bool FakePomeloPeer::runUntil(const bool& finished, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        // An io_context that has run out of work stays stopped, and run_for would then return at
        // once without polling.
        _io.restart();
        _io.run_for(2ms);
        if (!finished)
            PumpEngine();
    }
    if (!finished) {
        // The pending handler refers to locals of accept or fill. Cancelling and then running the
        // context to its end makes the handler run now, while those locals still exist.
        std::error_code ignored;
        _acceptor.cancel(ignored);
        _socket.cancel(ignored);
        _io.restart();
        _io.run();
    }
    return finished;
}

bool FakePomeloPeer::accept(std::chrono::milliseconds timeout) {
    bool finished = false;
    bool ok = false;
    _acceptor.async_accept(_socket, [&](const std::error_code& ec) {
        finished = true;
        // A cancelled accept sets finished as well, so success is kept apart in ok.
        ok = !ec;
    });
    runUntil(finished, Margin(timeout));
    return ok;
}

bool FakePomeloPeer::fill(std::chrono::milliseconds timeout) {
    std::array<uint8_t, 4096> buffer;
    bool finished = false;
    bool got = false;
    _socket.async_read_some(asio::buffer(buffer), [&](const std::error_code& ec, size_t n) {
        finished = true;
        if (ec) {
            // An abort comes from the time-out in runUntil and leaves the stream usable. Other
            // errors, a reset included, count as the client having closed.
            if (ec != asio::error::operation_aborted)
                _eof = true;
            return;
        }
        got = true;
        // One read may complete no package, one or several, so a true result from fill means only
        // that bytes came.
        _assembler.feed(std::span(buffer.data(), n),
                        [this](Bytes&& p) { _received.push_back(std::move(p)); });
    });
    // The time-out is passed unscaled because read and waitClosed have already put the load margin
    // into their deadlines.
    runUntil(finished, timeout);
    return got;
}

std::optional<pomelo::Package> FakePomeloPeer::read(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + Margin(timeout);
    // Packages already queued are still handed out after the client has closed.
    while (_received.empty() && !_eof) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms || !fill(left))
            break;
    }
    if (_received.empty())
        return std::nullopt;
    auto package = pomelo::PackageProtocol::decode(_received.front());
    _received.pop_front();
    return package;
}

bool FakePomeloPeer::waitClosed(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + Margin(timeout);
    while (!_eof) {
        // Each round throws away what the client has sent, so packages in flight neither pile up
        // nor end the wait.
        _received.clear();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        fill(left);
    }
    return true;
}

void FakePomeloPeer::write(const Bytes& bytes) {
    std::error_code ec;
    asio::write(_socket, asio::buffer(bytes), ec);
}

void FakePomeloPeer::send(PackageType type, const Bytes& body) {
    write(pomelo::PackageProtocol::encode(type, body));
}

void FakePomeloPeer::sendJson(PackageType type, const boost::json::value& body) {
    std::string text = boost::json::serialize(body);
    send(type, Bytes(text.begin(), text.end()));
}

void FakePomeloPeer::close() {
    // Errors are ignored so that closing works without a connected client and can be repeated, as
    // when a test closes and the destructor follows.
    std::error_code ignored;
    _socket.shutdown(tcp::socket::shutdown_both, ignored);
    _socket.close(ignored);
    _acceptor.close(ignored);
}

bool FakePomeloPeer::handshake(const boost::json::object& sys) {
    auto request = read();
    if (!request || request->type != PackageType::PKG_HANDSHAKE)
        return false;
    // With an error code the parse does not throw; a malformed body leaves a null
    // _handshakeRequest and the exchange goes on.
    boost::system::error_code ec;
    _handshakeRequest = boost::json::parse(
        std::string_view(reinterpret_cast<const char*>(request->body.data()), request->body.size()),
        ec);
    sendJson(PackageType::PKG_HANDSHAKE, boost::json::object{{"code", 200}, {"sys", sys}});
    auto ack = read();
    return ack && ack->type == PackageType::PKG_HANDSHAKE_ACK;
}

bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + Margin(timeout);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        PumpEngine();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void StepFor(std::chrono::milliseconds duration) {
    auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        PumpEngine();
        std::this_thread::sleep_for(1ms);
    }
}

}  // namespace tolvaro::testing
