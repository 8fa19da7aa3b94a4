/*
 * Keeps events in a plain vector and finds them by scanning for the id, which preserves their
 * order; the object that a put or a remove displaces is handed back to the caller.
 */
#include "events/ActivityMap.h"

namespace tolvaro {

ActivityBase* ActivityMap::get(int32_t id) const {
    for (const Entry& e : _entries)
        if (e.first == id)
            return e.second.get();
    return nullptr;
}

std::shared_ptr<ActivityBase> ActivityMap::put(int32_t id, std::shared_ptr<ActivityBase> activity) {
    for (Entry& e : _entries)
        if (e.first == id)
            return std::exchange(e.second, std::move(activity));
    _entries.emplace_back(id, std::move(activity));
    return nullptr;
}

std::shared_ptr<ActivityBase> ActivityMap::remove(int32_t id) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->first == id) {
            // Moved out before the erase, so ownership passes to the caller.
            std::shared_ptr<ActivityBase> old = std::move(it->second);
            _entries.erase(it);
            return old;
        }
    }
    return nullptr;
}

}  // namespace tolvaro
