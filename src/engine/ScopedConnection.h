#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tolvaro {

// A registration (an event listener, a scene notification) that ends with its owner: destroying
// the connection, or Disconnect(), removes what it registered, once. Owners keep their
// connections as members, so nothing they registered can call them after they are gone. It is
// safe to let a connection outlive the list it was added to: the list's owner hands out a
// disconnect that checks it is still there. Move-only; main thread only.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    explicit ScopedConnection(std::function<void()> disconnect)
        : _disconnect(std::move(disconnect)) {}
    ~ScopedConnection() { Disconnect(); }

    ScopedConnection(ScopedConnection&& other) noexcept
        : _disconnect(std::exchange(other._disconnect, nullptr)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _disconnect = std::exchange(other._disconnect, nullptr);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void Disconnect() {
        if (auto disconnect = std::exchange(_disconnect, nullptr))
            disconnect();
    }
    bool Connected() const { return static_cast<bool>(_disconnect); }

  private:
    std::function<void()> _disconnect;
};

// The connections of one owner, all ended together when the owner goes (or on Clear).
class ScopedConnections {
  public:
    void Add(ScopedConnection connection) { _connections.push_back(std::move(connection)); }
    ScopedConnections& operator+=(ScopedConnection connection) {
        Add(std::move(connection));
        return *this;
    }
    // Newest first, the reverse of the order they were made in.
    void Clear() {
        while (!_connections.empty()) {
            ScopedConnection last = std::move(_connections.back());
            _connections.pop_back();
        }
    }
    ScopedConnections() = default;
    ScopedConnections(ScopedConnections&&) noexcept = default;
    ScopedConnections& operator=(ScopedConnections&& other) noexcept {
        if (this != &other) {
            Clear();
            _connections = std::move(other._connections);
        }
        return *this;
    }
    ~ScopedConnections() { Clear(); }
    size_t size() const { return _connections.size(); }

  private:
    std::vector<ScopedConnection> _connections;
};

// The scoped connection of the callbacks an owner hands to a service that may answer after the
// owner is gone: a request's reply or time-out, a notice's button, a download's end, a repair's
// retry. The owner keeps one guard as a member; each callback made with Guard(fn) runs fn while
// the guard is connected and does nothing once it has ended (with its owner, or on
// Disconnect). So each such callback runs once, as its service promises, or not at all after
// its owner has gone. Not copyable or movable: callbacks refer to the owner it sits in.
class CallbackGuard {
  public:
    CallbackGuard() = default;
    CallbackGuard(const CallbackGuard&) = delete;
    CallbackGuard& operator=(const CallbackGuard&) = delete;

    template <class Fn>
    auto Guard(Fn fn) const {
        return [token = std::weak_ptr<const char>(_token), fn = std::move(fn)](auto&&... args) {
            if (!token.expired())
                fn(std::forward<decltype(args)>(args)...);
        };
    }
    // The same, with `gone` run in fn's place once the guard has ended: for a callback that
    // hands over something (a loaded object) which must be let go when nobody takes it.
    template <class Fn, class Gone>
    auto Guard(Fn fn, Gone gone) const {
        return [token = std::weak_ptr<const char>(_token), fn = std::move(fn),
                gone = std::move(gone)](auto&&... args) {
            if (!token.expired())
                fn(std::forward<decltype(args)>(args)...);
            else
                gone();
        };
    }
    // Ends every callback made so far, and those made later.
    void Disconnect() { _token.reset(); }
    bool Connected() const { return static_cast<bool>(_token); }

  private:
    std::shared_ptr<const char> _token = std::make_shared<const char>(0);
};

}  // namespace tolvaro
