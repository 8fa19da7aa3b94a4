/*
 * Fills the side menu's news callback, so the menu needs no include of the island code.
 */
#include "app/IslandMessageWiring.h"

#include "island/QKIslandMessageController.h"
#include "rewards/QKMenuController.h"

namespace tolvaro {

void InstallIslandMessageWiring() {
    QKMenuController::services().openIslandNews = [] {
        QKIslandMessageController::createAndPopup(nullptr);
    };
}

}  // namespace tolvaro
