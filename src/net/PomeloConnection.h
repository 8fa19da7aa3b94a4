#pragma once

#include <map>
#include <memory>

#include "engine/ScopedConnection.h"
#include "net/NetConnection.h"
#include "net/PeerCloseSimulation.h"
#include "net/PomeloClient.h"

namespace tolvaro {

// The network manager's connection seam carried by the real socket client.
class PomeloConnection : public NetConnection, public PeerCloseSimulation {
  public:
    explicit PomeloConnection(const pomelo::ReceiveQueueLimit& receiveQueueLimit = {});
    ~PomeloConnection() override;

    void InitClient(const std::string& host, int port, std::function<void()> onConnected) override;
    bool Connect(std::function<void(const json::object&)> onHandshake) override;
    uint32_t Request(const std::string& route, const json::object& msg,
                     MessageHandler onResponse) override;
    void Notify(const std::string& route, const json::object& msg) override;
    void On(const std::string& route, MessageHandler onPush) override;
    bool IsConnect() const override;
    void Disconnect() override;
    void TestDisconnectByPeer() override;
    void AddStateHandler(const void* owner, StateHandler handler) override;
    void RemoveStateHandler(const void* owner) override;
    void SetExceptionHandler(ExceptionHandler handler) override;

    // The factory the network manager's settings take.
    static NetConnectionFactory Factory(const pomelo::ReceiveQueueLimit& receiveQueueLimit = {});

  private:
    std::unique_ptr<pomelo::PomeloClient> _client;
    std::map<const void*, pomelo::PomeloClient::HandlerId> _stateHandlers;
    pomelo::PomeloClient::HandlerId _exceptionHandler = 0;
    // The connect completion, posted to the main thread, ends with the connection.
    CallbackGuard _guard;
};

}  // namespace tolvaro
