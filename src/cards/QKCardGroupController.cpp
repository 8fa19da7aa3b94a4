#include "cards/QKCardGroupController.h"

#include "engine/ui/ClickBinding.h"
#include "sdk/PlatformApps.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardGroupController* QKCardGroupController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKCardGroupController>();
}

void QKCardGroupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    using Self = QKCardGroupController;
    BindClick<Self>(node(), "JoinButton", this, &Self::OnJoin);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardGroupController::OnJoin() {
    sdk::PlatformApps::Instance().OpenURL(kGroupPageUrl);
}

}  // namespace tolvaro
