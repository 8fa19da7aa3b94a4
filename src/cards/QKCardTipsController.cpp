/*
 * Opens a plain notice popup whose one button closes it, and keeps the caller's action in
 * closeCallback.
 */
#include "cards/QKCardTipsController.h"

#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardTipsController* QKCardTipsController::createAndPopup(std::function<void()> onClosed) {
    return UIManager::Instance().OpenPopup<QKCardTipsController>(Args{std::move(onClosed)});
}

void QKCardTipsController::Init(const Args& args) {
    CardPopupBase::Init(args);
    BindClick<QKCardTipsController>(node(), "OkButton", this, &QKCardTipsController::Close);
}

void QKCardTipsController::Open(const Args& args) {
    CardPopupBase::Open(args);
    // A missing argument becomes an empty function, so a popup that is opened again does not keep
    // the earlier action.
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
}

}  // namespace tolvaro
