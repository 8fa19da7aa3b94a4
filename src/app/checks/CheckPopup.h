#pragma once

#include <functional>
#include <utility>

#include "core/CallOnce.h"

namespace tolvaro {

// Opens the popup of a check step through `open`, which hands it the continuation and says
// whether it opened. The popup calls the continuation when it is destroyed; one that could not
// open never will, so the queue goes on at once. A popup that closed itself while opening has
// already called it, and the guard makes the second call nothing.
template <class Open>
void OpenOrGoOn(std::function<void()> next, Open open) {
    std::function<void()> once = CallOnce(std::move(next));
    if (!open(once))
        once();
}

// The same for a popup whose one argument is the continuation.
template <class Popup>
void OpenPopupOrGoOn(std::function<void()> next) {
    OpenOrGoOn(std::move(next),
               [](std::function<void()> then) { return Popup::createAndPopup(std::move(then)); });
}

}  // namespace tolvaro
