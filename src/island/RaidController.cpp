/*
 * Hides a raid spot's picture and turns off its collider while a dig runs, and brings them back
 * only when the dig fails, so a dug spot stays hidden.
 */
#include "island/RaidController.h"

#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "engine/ui/Widgets.h"
#include "island/IslandTargetButton.h"

namespace tolvaro {
namespace {

void Show(Node& spot, bool shown) {
    // Only the components are switched; the node itself stays active.
    if (auto* sprite = spot.GetComponent<Image>())
        sprite->SetEnabled(shown);
    if (auto* collider = spot.GetComponent<BoxCollider2D>())
        collider->SetEnabled(shown);
}

}  // namespace

IslandTargetButton* RaidController::Button() const {
    return GetComponent<IslandTargetButton>();
}

void RaidController::BeginProcess() {
    _processing = true;
    Show(node(), false);
}

void RaidController::EndProcess(bool succeed) {
    _processing = false;
    Raided = succeed;
    if (!succeed)
        Show(node(), true);
}

}  // namespace tolvaro
