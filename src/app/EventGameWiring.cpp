#include "app/EventGameWiring.h"

#include "events/ActivityManager.h"

namespace tolvaro {

std::shared_ptr<ActivityBase> MakeEventGameActivity(int32_t type) {
    switch (type) {
        default:
            return nullptr;
    }
}

void InstallEventGameWiring() {
    ActivityManager::services().makeEventGameActivity = &MakeEventGameActivity;
}

}  // namespace tolvaro
