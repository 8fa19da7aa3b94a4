#pragma once

#include <vector>

namespace tolvaro {

// A hook the client's composition leaves unset because the service it calls isn't built yet.
struct WaitingHook {
    const char* table;
    const char* hook;
    const char* waitsFor;  // the service (or the work in progress) that will fill it
};

// The one list of hooks allowed to stay unset in the running client. Every other hook of
// every services table is filled by `ClientServices::Install` or by its owner.
const std::vector<WaitingHook>& WaitingHooks();

}  // namespace tolvaro
