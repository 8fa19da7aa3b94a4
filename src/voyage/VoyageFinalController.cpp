/*
 * Ends the run from this popup: the exit tap asks the activity to quit as finished, and the popup
 * closes and the scene switches back once the activity has answered.
 */
#include "voyage/VoyageFinalController.h"

#include "core/SceneSwitcher.h"
#include "ui/UIManager.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {

VoyageFinalController* VoyageFinalController::createAndPopup() {
    return UIManager::Instance().OpenPopup<VoyageFinalController>();
}

void VoyageFinalController::Init(const Args& args) {
    VoyagePopupBase::Init(args);
    bindButton("ExitButton", &VoyageFinalController::onExit);
}

void VoyageFinalController::onExit() {
    if (onceFlag)
        return;
    onceFlag = true;
    auto leave = [] {
        if (SceneSwitcher* scenes = SceneSwitcher::Current())
            scenes->SwitchBack();
    };
    // With no activity there is no answer to wait for, so the popup closes and the scene switches
    // at once.
    VoyageTreasureActivity* activity = VoyageTreasureActivity::getVoyageTreasureActivity();
    if (!activity) {
        Close();
        leave();
        return;
    }
    // The popup may be gone before the answer comes; the handle guards Close alone, and leave runs
    // either way.
    Handle<VoyageFinalController> self(this);
    activity->quitActivity(VoyageTreasureActivity::QuitType::Finish, [self, leave] {
        if (VoyageFinalController* popup = self.Get())
            popup->Close();
        leave();
    });
}

}  // namespace tolvaro
