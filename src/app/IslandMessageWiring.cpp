#include "app/IslandMessageWiring.h"

#include "island/IslandMessageManager.h"
#include "island/QKIslandMessageController.h"
#include "net/LoginManager.h"
#include "rewards/QKMenuController.h"

namespace tolvaro {

void InstallIslandMessageWiring() {
    LoginManager::services().requestIslandMessages = [] {
        IslandMessageManager::Instance().RequestIslandMessages();
    };
    QKMenuController::services().openIslandNews = [] {
        QKIslandMessageController::createAndPopup(nullptr);
    };
}

}  // namespace tolvaro
