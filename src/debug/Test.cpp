/*
 * Opens the set-avatar screen on a key release, ignoring releases until engine time exceeds
 * prevTime by kInterval.
 */
#include "debug/Test.h"

#include "engine/Time.h"
#include "engine/ui/Keyboard.h"
#include "social/QKSetAvatarController.h"

namespace tolvaro {

void Test::Update() {
    if (!Keyboard::GetKeyUp(kKey) || Time::time() - prevTime <= kInterval)
        return;
    QKSetAvatarController::createAndPopup();
    prevTime = Time::time();
}

}  // namespace tolvaro
