#include "app/WaitingHooks.h"

namespace tolvaro {

const std::vector<WaitingHook>& WaitingHooks() {
    // Entries marked "in progress" name services that exist and are being connected.
    static const std::vector<WaitingHook> hooks = {};
    return hooks;
}

}  // namespace tolvaro
