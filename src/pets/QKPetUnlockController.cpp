/*
 * Opens a popup that marks its guide step finished as soon as it opens and keeps the caller's
 * callback until it is destroyed.
 */
#include "pets/QKPetUnlockController.h"

#include <utility>

#include "engine/ui/ClickBinding.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKPetUnlockController* QKPetUnlockController::createAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKPetUnlockController>({std::move(callback)});
}

void QKPetUnlockController::Init(const Args& args) {
    UIPopupBase::Init(args);
    BindClick(node(), "CloseButton", this, &QKPetUnlockController::onClose);
}

void QKPetUnlockController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    GuideUtil::SetGuideFinished(GuideStep::PetUnlockPop);
}

void QKPetUnlockController::OnDestroy() {
    // The member is emptied before the call, so the callback cannot run a second time even if it
    // leads back here.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
