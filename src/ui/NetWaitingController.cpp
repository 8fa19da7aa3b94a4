/*
 * Switches the overlay's node by a count of waiting callers and spins its circle.
 */
#include "ui/NetWaitingController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Time.h"

namespace tolvaro {

void NetWaitingController::Show() {
    if (_refCnt == 0)
        node().SetActive(true);
    ++_refCnt;
}

void NetWaitingController::Hide() {
    _refCnt = std::max(_refCnt - 1, 0);
    if (_refCnt == 0)
        node().SetActive(false);
}

void NetWaitingController::Update() {
    // Scaled by frame time, so 180 makes a full turn in two seconds.
    if (Node* c = circle.Get())
        c->transform().rotation.z += anglePerSec * static_cast<float>(Time::deltaTime());
}

}  // namespace tolvaro
