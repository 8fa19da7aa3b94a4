#pragma once

#include <functional>
#include <vector>

#include "core/IScene.h"
#include "engine/ScopedConnection.h"

namespace tolvaro::player {

// The watchers that answer what may pop up at any time (a reward popup, a notice, a result
// card), woken by what they wait for instead of looking every frame. Each watcher runs in the
// frame in which a screen opened or closed (UIManagerNotice) or the shown scene changed, and in
// every frame after one in which it said it still follows something that moves on its own (a
// screen of its own that is open, a clock); else it sleeps and costs a frame nothing. A
// watcher that must look every frame always says so.
class Watchers {
  public:
    // True while the watcher wants the next frame too.
    using Watch = std::function<bool()>;

    Watchers();
    Watchers(const Watchers&) = delete;
    Watchers& operator=(const Watchers&) = delete;

    // Watchers run in the order they were added.
    void Add(Watch watch);
    // Runs the watchers that are awake.
    void Tick();
    // True when Tick has a watcher to run: one is awake, or a change wakes them all.
    bool Due() const;
    // True while the watchers run woken by a change (a screen opened or closed, the scene, a
    // Wake): a watcher that stays awake for a screen it holds looks it up again only then.
    bool Woken() const { return _woken; }
    // Wakes every watcher, as a screen's open or close does: for what they follow that changed
    // otherwise (the login's checks began or ended).
    void Wake() { _changed = true; }

  private:
    struct Entry {
        Watch watch;
        bool awake = true;
    };
    std::vector<Entry> _entries;
    size_t _awake = 0;  // entries awake after the last Tick
    bool _changed = true;
    bool _woken = false;
    const tolvaro::IScene* _scene = nullptr;
    ScopedConnection _screens;
};

}  // namespace tolvaro::player
