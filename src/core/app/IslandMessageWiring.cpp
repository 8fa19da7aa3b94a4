/*
 * Links the login flow, the side menu and the check queue to the island messages, with the queue
 * step opening the news popup only when something new is waiting.
 */
#include "core/app/IslandMessageWiring.h"

#include "core/LogManager.h"
#include "island/IslandMessageManager.h"
#include "island/QKIslandMessageController.h"
#include "net/LoginManager.h"
#include "profile/checks/CheckSteps.h"
#include "profile/popups/QKMenuController.h"

namespace tolvaro {

void InstallIslandMessageWiring() {
    LoginManager::services().requestIslandMessages = [] {
        IslandMessageManager::Instance().RequestIslandMessages();
    };
    QKMenuController::services().openIslandNews = [] {
        QKIslandMessageController::createAndPopup(nullptr);
    };
    checkSteps().islandMessages = [](CheckSteps::Action next) {
        // HasInstance must come first, as it keeps Instance() from being called without a manager.
        // With no news the queue goes on at once and nothing is logged.
        if (!IslandMessageManager::HasInstance() || !IslandMessageManager::Instance().HasNewMessage())
            return next();
        LogManager::logIslandNewsShow("app_start");
        QKIslandMessageController::createAndPopup(std::move(next));
    };
}

}  // namespace tolvaro
