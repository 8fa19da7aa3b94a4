#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "net/Package.h"
#include "net/PackageAssembler.h"

namespace tolvaro::testing {

using namespace std::chrono_literals;

// A scripted server on 127.0.0.1 for tests of what the real one will not do on request:
// go silent, send malformed bytes, flood, split packages. Calls block the test thread with
// bounded time-outs (what an idle machine needs, times the load margin) and keep stepping the
// engine meanwhile, so the client under test makes progress on the same thread.
class FakePomeloPeer {
  public:
    FakePomeloPeer();
    ~FakePomeloPeer();

    int port() const { return _port; }
    bool accept(std::chrono::milliseconds timeout = 5s);
    // The next whole package from the client; nullopt on time-out or when the client closed.
    std::optional<pomelo::Package> read(std::chrono::milliseconds timeout = 5s);
    // True once the client has closed its side (reads return end of stream).
    bool waitClosed(std::chrono::milliseconds timeout = 5s);
    void write(const pomelo::Bytes& bytes);
    void send(pomelo::PackageType type, const pomelo::Bytes& body = {});
    void sendJson(pomelo::PackageType type, const boost::json::value& body);
    void close();

    // Reads the handshake request, answers code 200 with `sys`, and reads the ack. False if the
    // client did not behave.
    bool handshake(const boost::json::object& sys = {});
    const boost::json::value& handshakeRequest() const { return _handshakeRequest; }

  private:
    bool fill(std::chrono::milliseconds timeout);
    bool runUntil(const bool& finished, std::chrono::milliseconds timeout);

    asio::io_context _io;
    asio::ip::tcp::acceptor _acceptor;
    asio::ip::tcp::socket _socket;
    int _port = 0;
    pomelo::PackageAssembler _assembler;
    std::deque<pomelo::Bytes> _received;
    bool _eof = false;
    boost::json::value _handshakeRequest;
};

// Steps the engine with real time until `done` holds or `timeout` (what an idle machine needs)
// times the load margin has passed.
bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);
// Steps the engine with real time for `duration`.
void StepFor(std::chrono::milliseconds duration);

}  // namespace tolvaro::testing
