#pragma once

namespace tolvaro {

// The client's version number: sent to the gate, compared with the server's minimum versions
// (a higher minimum forces an update) and used for live events and the built-in resource copy.
constexpr int kClientVersion = 50;

// The version as the log and the about line show it.
const char* ClientVersionText();

}  // namespace tolvaro
