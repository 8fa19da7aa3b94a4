#include "player/Watchers.h"

#include <utility>

#include "player/SessionView.h"
#include "ui/UIManagerNotice.h"

namespace tolvaro::player {

Watchers::Watchers() : _screens(UIManagerNotice::AddScreensChanged([this] { _changed = true; })) {}

void Watchers::Add(Watch watch) {
    _entries.push_back({std::move(watch)});
    ++_awake;
}

bool Watchers::Due() const {
    return _changed || _awake > 0 || ShownScene() != _scene;
}

void Watchers::Tick() {
    // The shown scene is one read a frame; it changes without a screen opening (a switch that
    // begins, the swap behind the curtain).
    if (const IScene* scene = ShownScene(); scene != _scene) {
        _scene = scene;
        _changed = true;
    }
    // Cleared before the watchers run: a screen a watcher opens or closes wakes the ones after
    // it now and the ones before it in the next frame.
    const bool changed = std::exchange(_changed, false);
    _awake = 0;
    for (Entry& entry : _entries) {
        _woken = changed || _changed;
        if (_woken || entry.awake)
            entry.awake = entry.watch();
        _awake += entry.awake ? 1 : 0;
    }
    _woken = false;
}

}  // namespace tolvaro::player
