/*
 * Keeps one list of listeners and a change counter, and calls the listeners whenever the screens
 * change. Each listener's connection erases its entry by id when it ends. The counter rises before
 * anyone is called, so a listener that reads Generation already gets the new value.
 */
#include "ui/UIManagerNotice.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/FrameCosts.h"

namespace tolvaro {
namespace {

struct Listeners {
    // Ids keep counting, so a connection from before never ends a later listener.
    uint64_t next = 0;
    uint64_t generation = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> all;
};

Listeners& State() {
    static Listeners listeners;
    return listeners;
}

}  // namespace

ScopedConnection UIManagerNotice::AddScreensChanged(std::function<void()> listener) {
    auto& state = State();
    const uint64_t id = state.next++;
    state.all.emplace_back(id, std::move(listener));
    return ScopedConnection(
        [id] { std::erase_if(State().all, [id](const auto& l) { return l.first == id; }); });
}

uint64_t UIManagerNotice::Generation() {
    return State().generation;
}

void UIManagerNotice::ScreensChanged() {
    FrameCosts::MarkWork();
    ++State().generation;
    // The ids are copied first because a listener may grow or shrink the list while it runs. If 0
    // ends 1 and adds 3, then 0 and 2 are called and 3 waits for the next change.
    std::vector<uint64_t> ids;
    for (const auto& listener : State().all)
        ids.push_back(listener.first);
    for (uint64_t id : ids) {
        auto& all = State().all;
        auto it =
            std::find_if(all.begin(), all.end(), [id](const auto& l) { return l.first == id; });
        if (it == all.end())
            continue;
        // A copy: the listener may end its own connection.
        const std::function<void()> listener = it->second;
        listener();
    }
}

}  // namespace tolvaro
