#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "net/NetWorkState.h"

namespace tolvaro {

// The network manager sees the socket client's own connection states.
using pomelo::NetWorkState;

// One connection to a gate or connector server, as the network manager uses it. Every callback
// runs on the main thread. After Disconnect no callback of this object runs any more, and no
// state change is raised.
class NetConnection {
  public:
    using MessageHandler = std::function<void(const json::object&)>;
    using StateHandler = std::function<void(NetWorkState)>;
    using ExceptionHandler = std::function<void(int code, const std::string& message)>;

    virtual ~NetConnection() = default;

    // Opens the TCP connection; `onConnected` runs once it is up.
    virtual void InitClient(const std::string& host, int port,
                            std::function<void()> onConnected) = 0;
    // Starts the handshake; `onHandshake` gets the server's user object once it is done.
    virtual bool Connect(std::function<void(const json::object&)> onHandshake) = 0;
    // Sends a request and returns its id on this connection.
    virtual uint32_t Request(const std::string& route, const json::object& msg,
                             MessageHandler onResponse) = 0;
    virtual void Notify(const std::string& route, const json::object& msg) = 0;
    virtual void On(const std::string& route, MessageHandler onPush) = 0;
    virtual bool IsConnect() const = 0;
    virtual void Disconnect() = 0;

    // State-change subscriptions, identified by owner.
    virtual void AddStateHandler(const void* owner, StateHandler handler) = 0;
    virtual void RemoveStateHandler(const void* owner) = 0;
    virtual void SetExceptionHandler(ExceptionHandler handler) = 0;
};

using NetConnectionFactory = std::function<std::unique_ptr<NetConnection>()>;

}  // namespace tolvaro
