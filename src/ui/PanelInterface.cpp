/*
 * Places or slides a panel's node horizontally, turning UI units into world units: an offset of
 * 640 puts the node at x 6.4.
 */
#include "ui/PanelInterface.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/NodeTweens.h"
#include "ui/Hud.h"

namespace tolvaro {
namespace {

constexpr double kDefaultSwitchPanelTime = 0.5;

// The panels slide with the HUD's bottom bar, over the same time.
double SwitchPanelTime() {
    const Hud* hud = Hud::Current();
    return hud ? hud->SwitchPanelTime() : kDefaultSwitchPanelTime;
}

}  // namespace

void PanelInterface::PlaceNode(Node& node, float posX) {
    // A slide still running would move the node off this spot in later frames, so it is killed
    // first.
    Tween::Kill(&node);
    node.transform().position.x = posX / kUnitsPerWorldUnit;
}

void PanelInterface::SlideNode(Node& node, float posX, std::function<void()> moveEnd) {
    Tween::Kill(&node);
    Vector3 to = node.transform().position;
    to.x = posX / kUnitsPerWorldUnit;
    DOLocalMove(node, to, SwitchPanelTime(), Ease::OutSine, std::move(moveEnd));
}

}  // namespace tolvaro
