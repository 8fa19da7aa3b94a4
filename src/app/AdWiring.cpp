/*
 * Fills two hooks of the HUD's service table: one initialises the ad manager and starts the two
 * video buttons, the other shows or hides such a button when the HUD asks.
 */
#include "app/AdWiring.h"

#include "engine/Node.h"
#include "hud/TopUIController.h"
#include "store/ads/AdManager.h"
#include "store/ads/VideoEntranceController.h"

namespace tolvaro {
namespace {

AdManager& Ads() {
    return AdManager::Instance();
}

// The entrance of kind T on `node`, added and started once.
template <class T>
void StartEntrance(Node* node) {
    // A button the HUD does not have is skipped.
    if (!node)
        return;
    T* entrance = node->GetComponent<T>();
    // A component already on the node is reused, so a repeated call adds no second one.
    if (!entrance)
        entrance = &node->AddComponent<T>();
    entrance->init();
}

}  // namespace

void InstallAdWiring() {
    TopUIController::Services& hud = TopUIController::services();
    hud.initEntrances = [](Node* videoSpin, Node* videoCoin) {
        Ads().init();
        StartEntrance<VideoSpinEntranceController>(videoSpin);
        StartEntrance<VideoCoinEntranceController>(videoCoin);
    };
    hud.wantVideoEntrance = [](Node& node, bool wanted) {
        auto* entrance = node.GetComponent<VideoEntranceController>();
        // With no entrance to show, the node is switched off even when it is wanted.
        if (!entrance) {
            node.SetActive(false);
            return;
        }
        if (wanted)
            entrance->showEntrance();
        else
            entrance->hideEntrance();
    };
}

}  // namespace tolvaro
