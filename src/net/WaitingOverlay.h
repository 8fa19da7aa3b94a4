#pragma once

namespace tolvaro {

// When a request puts up the waiting overlay: never, as it goes out, or only once its reply is
// slow in coming.
enum class WaitingOverlay { None, AtOnce, AfterDelay };

}  // namespace tolvaro
