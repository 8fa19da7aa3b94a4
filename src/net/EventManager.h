#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvaro::pomelo {

// The socket client's own registry of response and push handlers (not the game's event bus).
// Main thread only.
class EventManager {
  public:
    using ResponseHandler = std::function<void(uint32_t id, const boost::json::value& data)>;
    using PushHandler = std::function<void(const boost::json::value& data)>;
    using HandlerId = uint64_t;

    void AddCallBack(uint32_t id, ResponseHandler callback);
    bool HasCallBack(uint32_t id) const { return callBackMap.contains(id); }
    size_t PendingCount() const { return callBackMap.size(); }
    // Runs and forgets the handler of `id`, so a response can end its request only once.
    // Returns false when nobody awaits the id.
    bool InvokeCallBack(uint32_t id, const boost::json::value& data);

    HandlerId AddOnEvent(const std::string& route, PushHandler handler);
    void RemoveOnEvent(const std::string& route, HandlerId id);
    // Runs the route's handlers in registration order; handlers added or removed meanwhile take
    // effect from the next push.
    void InvokeOnEvent(const std::string& route, const boost::json::value& data);

    // Forgets every handler without calling it.
    void Dispose();

  private:
    std::unordered_map<uint32_t, ResponseHandler> callBackMap;
    std::unordered_map<std::string, std::vector<std::pair<HandlerId, PushHandler>>> eventMap;
    HandlerId _nextHandlerId = 1;
};

}  // namespace tolvaro::pomelo
