/*
 * Marks the guide step finished as soon as the popup opens, so it counts as seen whichever button
 * ends it. The confirm button opens the card pack popup before closing; the other one only closes.
 */
#include "cards/QKCardForChestIntroduceController.h"

#include "cards/QKCardPackPopupController.h"
#include "engine/ui/ClickBinding.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardForChestIntroduceController* QKCardForChestIntroduceController::createAndPopup(
    std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKCardForChestIntroduceController>(
        Args{std::move(callback)});
}

void QKCardForChestIntroduceController::Init(const Args& args) {
    CardPopupBase::Init(args);
    using Self = QKCardForChestIntroduceController;
    BindClick<Self>(node(), "OkButton", this, &Self::OnOk);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardForChestIntroduceController::Open(const Args& args) {
    CardPopupBase::Open(args);
    // A missing argument leaves an empty function, so the popup can open without a closing action.
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    GuideUtil::SetGuideFinished(GuideStep::CardForChestUnlock);
}

void QKCardForChestIntroduceController::OnOk() {
    QKCardPackPopupController::createAndPopup();
    Close();
}

}  // namespace tolvaro
