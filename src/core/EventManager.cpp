#include "core/EventManager.h"

#include "engine/Log.h"

namespace tolvaro {
void EventManager::Release() {
    if (!HasInstance())
        return;
    for (auto& [name, event] : Instance()._events)
        event->Clear();
    Singleton<EventManager>::Release();
}

bool EventManager::CheckOwner(std::string_view eventName, const void* owner) const {
    if (owner != nullptr)
        return true;
    Log::Error("EventManager", "AddListener(): no owner for " + std::string(eventName));
    return false;
}

GameEventEx& EventManager::Event(std::string_view eventName) {
    auto it = _events.find(eventName);
    if (it == _events.end())
        it = _events.emplace(std::string(eventName), std::make_shared<GameEventEx>()).first;
    return *it->second;
}

GameEventEx* EventManager::Find(std::string_view eventName) const {
    auto it = _events.find(eventName);
    return it == _events.end() ? nullptr : it->second.get();
}

EventManager::ListenerId EventManager::AddListener(std::string_view eventName, Callback listener) {
    const ListenerId id = _nextId++;
    if (!listener) {
        Log::Error("EventManager", "AddListener(): empty callback for " + std::string(eventName));
        return id;
    }
    Event(eventName).Add(std::move(listener), nullptr, {}, id);
    return id;
}

void EventManager::RemoveListener(std::string_view eventName, ListenerId id) {
    if (GameEventEx* event = Find(eventName))
        event->RemoveToken(id);
}

void EventManager::TriggerEvent(std::string_view eventName, IEventParam* param) {
    auto it = _events.find(eventName);
    if (it == _events.end())
        return;
    // A listener may release the bus; the local reference keeps this name's list alive and
    // nothing of the bus itself is touched after the raise.
    std::shared_ptr<GameEventEx> event = it->second;
    event->Invoke(param, eventName);
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    const GameEventEx* event = Find(eventName);
    return event == nullptr ? 0 : event->Count();
}

}  // namespace tolvaro
