#pragma once

#include <functional>

namespace tolvaro {

// The action, run on the first call of the returned function only: a continuation handed to
// several paths (a reply, a time-out, a closing popup) goes on exactly once, whichever path
// gets there first. Copies of the returned function share that one call; the action is let go
// of once it has run.
std::function<void()> CallOnce(std::function<void()> action);

}  // namespace tolvaro
