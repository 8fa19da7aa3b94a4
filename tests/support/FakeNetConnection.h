/*
 * Stands in for a network connection without sockets: the client's calls store callbacks and fill
 * public logs, and the test's driving methods run those callbacks on the spot. The usual order is
 * InitClient, Connect, BringUp, then Request matched by Answer through the id.
 * SharedFakeConnection forwards to a fake held by shared pointer, and FakeNetwork keeps a
 * reference to each fake it makes, so the logs outlast the manager's connection.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/NetConnection.h"

namespace tolvaro::testing {

// A connection the test drives by hand: it records what the client sent and lets the test
// complete the TCP connect and the handshake, answer requests, push and change state.
class FakeNetConnection : public NetConnection {
  public:
    struct Sent {
        // Request ids start at 1; notifies are logged with 0, since no reply can be matched to
        // them.
        uint32_t id;
        std::string route;
        json::object body;
    };

    std::string host;
    int port = 0;
    std::vector<Sent> requests;
    std::vector<Sent> notifies;
    bool working = false;
    bool disconnected = false;

    void InitClient(const std::string& h, int p, std::function<void()> onConnected) override {
        host = h;
        port = p;
        _onConnected = std::move(onConnected);
        RaiseState(NetWorkState::CONNECTING);
    }
    bool Connect(std::function<void(const json::object&)> onHandshake) override {
        _onHandshake = std::move(onHandshake);
        return true;
    }
    uint32_t Request(const std::string& route, const json::object& msg,
                     MessageHandler onResponse) override {
        uint32_t id = _nextId++;
        requests.push_back({id, route, msg});
        _responses[id] = std::move(onResponse);
        return id;
    }
    void Notify(const std::string& route, const json::object& msg) override {
        notifies.push_back({0, route, msg});
    }
    void On(const std::string& route, MessageHandler onPush) override {
        _pushes[route].push_back(std::move(onPush));
    }
    bool IsConnect() const override { return working && !disconnected; }
    // Later RaiseState, Answer or Push calls reach nobody unless new handlers are added. The logs
    // and the connect and handshake callbacks stay, but IsConnect remains false even if a
    // handshake completes, as no method clears `disconnected`.
    void Disconnect() override {
        disconnected = true;
        _stateHandlers.clear();
        _responses.clear();
        _pushes.clear();
    }
    void AddStateHandler(const void* owner, StateHandler handler) override {
        _stateHandlers.emplace_back(owner, std::move(handler));
    }
    void RemoveStateHandler(const void* owner) override {
        std::erase_if(_stateHandlers, [owner](const auto& e) { return e.first == owner; });
    }
    void SetExceptionHandler(ExceptionHandler handler) override {
        _onException = std::move(handler);
    }

    // ---- driven by the test ----
    // `raiseState` false: the CONNECTED state change is still on its way.
    void CompleteConnect(bool raiseState = true) {
        if (raiseState)
            RaiseState(NetWorkState::CONNECTED);
        // Runs a copy, so the callback may call InitClient again and replace `_onConnected`
        // without destroying the function being executed.
        if (auto cb = _onConnected)
            cb();
    }
    void CompleteHandshake() {
        // Set before the callback, so that IsConnect already answers true inside it, unless
        // Disconnect came first.
        working = true;
        if (auto cb = _onHandshake)
            cb(json::object{});
    }
    // Connected, handshake done.
    void BringUp() {
        CompleteConnect();
        CompleteHandshake();
    }
    bool Answer(uint32_t id, const json::object& reply) {
        auto it = _responses.find(id);
        if (it == _responses.end())
            return false;
        // The handler leaves the map before it runs: it may send further requests or disconnect,
        // and a second Answer for the same id returns false.
        auto cb = std::move(it->second);
        _responses.erase(it);
        cb(reply);
        return true;
    }
    // Answers and keeps the handler, as a connection that delivers one reply twice would.
    bool AnswerKeeping(uint32_t id, const json::object& reply) {
        auto it = _responses.find(id);
        if (it == _responses.end())
            return false;
        auto cb = it->second;
        cb(reply);
        return true;
    }
    void Push(const json::object& message, const std::string& route = "onProtocol") {
        // Iterates over a copy, so a handler may register or clear handlers meanwhile; such
        // changes take effect with the next push. A route without handlers delivers nothing.
        auto handlers = _pushes[route];
        for (auto& h : handlers)
            h(message);
    }
    void RaiseState(NetWorkState state) {
        // A copy again: handlers may add or remove entries during the round, and one removed
        // midway is still called this time.
        auto handlers = _stateHandlers;
        for (auto& [owner, h] : handlers)
            h(state);
    }
    // Newest request on the route, or null. The pointer goes into `requests`, so a further Request
    // can invalidate it.
    const Sent* Last(const std::string& route) const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->route == route)
                return &*it;
        return nullptr;
    }
    size_t PendingResponses() const { return _responses.size(); }

  private:
    std::function<void()> _onConnected;
    std::function<void(const json::object&)> _onHandshake;
    std::map<uint32_t, MessageHandler> _responses;
    std::map<std::string, std::vector<MessageHandler>> _pushes;
    std::vector<std::pair<const void*, StateHandler>> _stateHandlers;
    ExceptionHandler _onException;
    uint32_t _nextId = 1;
};

// Hands the network manager a connection it may destroy whenever it likes, while the test
// keeps driving and inspecting the same fake afterwards.
class SharedFakeConnection : public NetConnection {
  public:
    explicit SharedFakeConnection(std::shared_ptr<FakeNetConnection> fake)
        : _fake(std::move(fake)) {}
    void InitClient(const std::string& h, int p, std::function<void()> onConnected) override {
        _fake->InitClient(h, p, std::move(onConnected));
    }
    bool Connect(std::function<void(const json::object&)> onHandshake) override {
        return _fake->Connect(std::move(onHandshake));
    }
    uint32_t Request(const std::string& route, const json::object& msg,
                     MessageHandler onResponse) override {
        return _fake->Request(route, msg, std::move(onResponse));
    }
    void Notify(const std::string& route, const json::object& msg) override {
        _fake->Notify(route, msg);
    }
    void On(const std::string& route, MessageHandler onPush) override {
        _fake->On(route, std::move(onPush));
    }
    bool IsConnect() const override { return _fake->IsConnect(); }
    void Disconnect() override { _fake->Disconnect(); }
    void AddStateHandler(const void* owner, StateHandler handler) override {
        _fake->AddStateHandler(owner, std::move(handler));
    }
    void RemoveStateHandler(const void* owner) override { _fake->RemoveStateHandler(owner); }
    void SetExceptionHandler(ExceptionHandler handler) override {
        _fake->SetExceptionHandler(std::move(handler));
    }

  private:
    // Destroying the wrapper only drops this reference; it does not call Disconnect, so
    // `disconnected` on the fake records explicit calls alone.
    std::shared_ptr<FakeNetConnection> _fake;
};

// Collects every connection the network manager makes, newest last; each stays readable after
// the manager has dropped it.
struct FakeNetwork {
    std::vector<std::shared_ptr<FakeNetConnection>> made;
    NetConnectionFactory Factory() {
        // The lambda captures this object by address, so it must stay in place for as long as the
        // factory is used.
        return [this]() -> std::unique_ptr<NetConnection> {
            auto fake = std::make_shared<FakeNetConnection>();
            made.push_back(fake);
            return std::make_unique<SharedFakeConnection>(fake);
        };
    }
    // Needs at least one connection made; back() on an empty vector is undefined.
    FakeNetConnection& Last() { return *made.back(); }
};

}  // namespace tolvaro::testing
