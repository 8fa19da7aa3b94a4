/*
 * Start hides the node and leaves a timed routine to show it again.
 */
#include "core/Delay.h"

#include "engine/Node.h"

namespace tolvaro {

void Delay::Start() {
    node().SetActive(false);
    StartRoutine(ShowLater());
}

Routine Delay::ShowLater() {
    co_await WaitForSeconds(delayTime);
    node().SetActive(true);
}

}  // namespace tolvaro
