/*
 * Offers the choice between resuming an unfinished voyage and quitting it. Either button takes
 * onceFlag first, so a second tap does nothing, and the answer goes to the caller from onClosed,
 * which for a give up runs after the quit was answered.
 */
#include "voyage/VoyageTreasureArchiveController.h"

#include "ui/UIManager.h"
#include "voyage/VoyageTreasureActivity.h"

namespace tolvaro {

VoyageTreasureArchiveController* VoyageTreasureArchiveController::createAndPopup(
    std::function<void(bool)> callback) {
    return UIManager::Instance().OpenPopup<VoyageTreasureArchiveController>(
        Args{std::move(callback)});
}

void VoyageTreasureArchiveController::Init(const Args& args) {
    VoyagePopupBase::Init(args);
    bindButton("PlayOnButton", &VoyageTreasureArchiveController::onPlayOn);
    bindButton("GiveUpButton", &VoyageTreasureArchiveController::onGiveUp);
}

void VoyageTreasureArchiveController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void(bool)>>(args, 0).value_or(nullptr);
    onClosed = [this] {
        // closeCallback is emptied before the call, so closing again finds nothing to run.
        if (std::function<void(bool)> cb = std::exchange(closeCallback, nullptr))
            cb(isGiveUp);
    };
    VoyagePopupBase::Open(args);
}

void VoyageTreasureArchiveController::onPlayOn() {
    if (onceFlag)
        return;
    onceFlag = true;
    isGiveUp = false;
    if (VoyageTreasureActivity* activity = VoyageTreasureActivity::getVoyageTreasureActivity())
        activity->onEntranceClicked();
    Close();
}

void VoyageTreasureArchiveController::onGiveUp() {
    if (onceFlag)
        return;
    onceFlag = true;
    isGiveUp = true;
    VoyageTreasureActivity* activity = VoyageTreasureActivity::getVoyageTreasureActivity();
    if (!activity) {
        Close();
        return;
    }
    // The answer to the quit can come after the popup has gone, so the callback looks it up
    // through a handle. Until then the popup stays open and locked.
    Handle<VoyageTreasureArchiveController> self(this);
    activity->quitActivity(VoyageTreasureActivity::QuitType::ForceGiveUp, [self] {
        if (VoyageTreasureArchiveController* popup = self.Get())
            popup->Close();
    });
}

}  // namespace tolvaro
