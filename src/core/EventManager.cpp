/*
 * Keeps one GameEventEx list of listeners per event name and raises it on request. Registering
 * creates the list if needed, gives the listener a fresh token and returns a connection that
 * removes that token when it ends. Raising goes through a small cache keyed by the address of the
 * name's text and falls back to the table. A list can outlive the bus while it is being raised,
 * and then TriggerEvent frees it.
 */
#include "core/EventManager.h"

#include <cstring>

#include "core/GameEventEx.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

// Only the address is mixed, not the text. Two names that share a slot just overwrite each other's
// entry and cost a table lookup.
size_t RecentSlot(const char* text, size_t slots) {
    const auto address = reinterpret_cast<uintptr_t>(text);
    return (address ^ (address >> 9)) % slots;
}

}  // namespace

EventManager::EventManager() = default;

EventManager::~EventManager() {
    // Takes a list that is being raised out of the table's ownership, which would otherwise delete
    // it while Invoke is still running.
    for (auto& [name, event] : _events)
        if (event->Raising())
            event.release()->Orphan();
}
void EventManager::Release() {
    // Without this test, Instance() would create a bus only to destroy it.
    if (!HasInstance())
        return;
    for (auto& [name, event] : Instance()._events)
        event->Clear();
    Singleton<EventManager>::Release();
}

ScopedConnection EventManager::AddMember(std::string_view eventName, Callback listener,
                                         const void* owner, std::any method) {
    // A null owner is what the lambda overload stores, so member listeners must have a real one.
    if (owner == nullptr) {
        Log::Error("EventManager", "AddListener(): no owner for " + std::string(eventName));
        return {};
    }
    const ListenerId token = _nextId++;
    Event(eventName).Add(std::move(listener), owner, std::move(method), token);
    return Connection(eventName, token);
}

void EventManager::RemoveMember(std::string_view eventName, const void* owner,
                                const std::function<bool(const std::any&)>& sameMethod) {
    if (GameEventEx* event = Find(eventName))
        event->RemoveMember(owner, sameMethod);
}

GameEventEx& EventManager::Event(std::string_view eventName) {
    auto it = _events.find(eventName);
    if (it == _events.end())
        it = _events.emplace(std::string(eventName), std::make_unique<GameEventEx>()).first;
    return *it->second;
}

GameEventEx* EventManager::Find(std::string_view eventName) const {
    auto it = _events.find(eventName);
    return it == _events.end() ? nullptr : it->second.get();
}

ScopedConnection EventManager::AddListener(std::string_view eventName, Callback listener) {
    if (!listener) {
        Log::Error("EventManager", "AddListener(): empty callback for " + std::string(eventName));
        return {};
    }
    const ListenerId token = _nextId++;
    Event(eventName).Add(std::move(listener), nullptr, {}, token);
    return Connection(eventName, token);
}

// Copies the name, since the caller's view may end before the connection does, and looks the list
// up again at disconnect.
ScopedConnection EventManager::Connection(std::string_view eventName, ListenerId token) {
    return ScopedConnection(
        _guard.Guard([this, name = std::string(eventName), token] { RemoveToken(name, token); }));
}

void EventManager::RemoveToken(std::string_view eventName, ListenerId token) {
    if (GameEventEx* event = Find(eventName))
        event->RemoveToken(token);
}

GameEventEx* EventManager::FindForRaise(std::string_view eventName) {
    Recent& recent = _recent[RecentSlot(eventName.data(), kRecent)];
    // The address alone is not enough: a buffer may since hold another name, so the text is
    // compared too. The key pointer stays good because unordered_map does not move its elements
    // when it rehashes.
    if (recent.text == eventName.data() && recent.name->size() == eventName.size() &&
        std::memcmp(recent.name->data(), eventName.data(), eventName.size()) == 0)
        return recent.event;
    auto it = _events.find(eventName);
    // A miss is not cached, so a name registered later is found by the next raise.
    if (it == _events.end())
        return nullptr;
    recent = {eventName.data(), &it->first, it->second.get()};
    return recent.event;
}

void EventManager::TriggerEvent(std::string_view eventName, IEventParam* param) {
    GameEventEx* event = FindForRaise(eventName);
    if (event == nullptr)
        return;
    // A listener may release the bus; nothing of the bus itself is touched after the raise, and
    // a list the bus gave up while it was being raised is freed once its outermost raise ends.
    event->Invoke(param, eventName);
    if (event->Orphaned() && !event->Raising())
        delete event;
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    const GameEventEx* event = Find(eventName);
    return event == nullptr ? 0 : event->Count();
}

}  // namespace tolvaro
