#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/NetManager.h"
#include "net/WaitingOverlay.h"

namespace tolvaro {

// One read-only query of a screen or service together with the waiting overlay (a request whose
// reply changes the player's state goes through StateRequest instead): the overlay shows
// at once, or only when the reply takes longer than WAITSECOND.
// The owner keeps the processor and releases it; a released or destroyed processor receives
// nothing, whatever is still in flight.
class NetRequestProcessor {
  public:
    using ResponseHandler = NetManager::ResponseHandler;
    // Told the reply type name, not the reason.
    using TimeoutHandler = std::function<void(const std::string& s2cName)>;

    static constexpr double INTERVAL = 10.0;
    static constexpr double WAITSECOND = 2.0;

    static std::unique_ptr<NetRequestProcessor> Create(
        std::shared_ptr<QKC2S> request, TimeoutHandler onTimeout, std::string s2cName,
        ResponseHandler onResponse, WaitingOverlay overlay = WaitingOverlay::None,
        double timeoutDuration = INTERVAL);
    ~NetRequestProcessor();
    NetRequestProcessor(const NetRequestProcessor&) = delete;
    NetRequestProcessor& operator=(const NetRequestProcessor&) = delete;

    // Sends the request, replacing the stored one when a new one is given.
    void Process(std::shared_ptr<QKC2S> newQKC2S = nullptr);
    void Release();

  private:
    struct Core;
    explicit NetRequestProcessor(std::shared_ptr<Core> core);
    std::shared_ptr<Core> _core;
};

}  // namespace tolvaro
