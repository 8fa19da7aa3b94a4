#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "ui/UIManager.h"
#include "ui/UIManagerNotice.h"

namespace tolvaro::player {

// The first open screen of class T, as UIManager::FindUI gives it, held between the UI
// manager's notices: looked up again only once a screen opened or closed since, so a part that
// asks every frame while a popup of its own shows asks the registry nothing.
template <class T>
T* Screen() {
    static tolvaro::Handle<T> held;
    static uint64_t seen = ~uint64_t{0};
    if (const uint64_t now = tolvaro::UIManagerNotice::Generation(); now != seen) {
        seen = now;
        held = tolvaro::UIManager::HasInstance() ? tolvaro::UIManager::Instance().FindUI<T>()
                                                 : nullptr;
    }
    return held.Get();
}

}  // namespace tolvaro::player
