/*
 * Keeps two registries: one-shot response handlers by request id, and lasting push handlers by
 * route. Both invoke methods detach what they call from the maps first, so handlers may change the
 * registries while they run.
 */
#include "net/EventManager.h"

namespace tolvaro::pomelo {

void EventManager::AddCallBack(uint32_t id, ResponseHandler callback) {
    // Id 0 and empty handlers are ignored; a second handler for a pending id replaces the first.
    if (id > 0 && callback)
        callBackMap[id] = std::move(callback);
}

bool EventManager::InvokeCallBack(uint32_t id, const boost::json::value& data) {
    auto it = callBackMap.find(id);
    if (it == callBackMap.end())
        return false;
    // Moved out and erased before the call, so the handler can register the same id again or call
    // Dispose without destroying itself.
    ResponseHandler callback = std::move(it->second);
    callBackMap.erase(it);
    callback(id, data);
    return true;
}

EventManager::HandlerId EventManager::AddOnEvent(const std::string& route, PushHandler handler) {
    if (!handler)
        return 0;
    // Ids start at 1, which leaves 0 to mean that no handler was added.
    HandlerId id = _nextHandlerId++;
    eventMap[route].emplace_back(id, std::move(handler));
    return id;
}

void EventManager::RemoveOnEvent(const std::string& route, HandlerId id) {
    auto it = eventMap.find(route);
    if (it == eventMap.end())
        return;
    std::erase_if(it->second, [id](const auto& entry) { return entry.first == id; });
    if (it->second.empty())
        eventMap.erase(it);
}

void EventManager::InvokeOnEvent(const std::string& route, const boost::json::value& data) {
    auto it = eventMap.find(route);
    if (it == eventMap.end())
        return;
    // Iterating over a copy keeps the loop valid when a handler adds or removes entries; one
    // removed during this push still runs.
    auto handlers = it->second;
    for (auto& [id, handler] : handlers)
        handler(data);
}

void EventManager::Dispose() {
    // _nextHandlerId is not reset, so an id from before Dispose cannot match a handler added
    // later.
    callBackMap.clear();
    eventMap.clear();
}

}  // namespace tolvaro::pomelo
