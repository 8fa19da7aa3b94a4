#pragma once

#include <cstdint>
#include <functional>

#include "engine/ScopedConnection.h"

namespace tolvaro {

// What the UI manager tells of its screens: each screen it opens (a permanent one opened again
// too), each screen that leaves its registry, and its own end with all its screens. Who waits
// for a screen wakes on it instead of looking the screen up every frame. The listeners outlive
// the manager (a restart makes a new one); a listener may add or end connections while it is
// told, and one ended before its turn is not told. Main thread only.
class UIManagerNotice {
  public:
    [[nodiscard]] static ScopedConnection AddScreensChanged(std::function<void()> listener);
    // How many times the screens changed so far: who holds a screen it looked up looks it up
    // again once this moved.
    static uint64_t Generation();

    // The manager's side: the screens changed.
    static void ScreensChanged();
};

}  // namespace tolvaro
