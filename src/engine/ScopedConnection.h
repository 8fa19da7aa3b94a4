#pragma once

#include <functional>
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

}  // namespace tolvaro
