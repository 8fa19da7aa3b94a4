/*
 * Shows the auto-spin notice with one OK button and carries the caller's callback until the popup
 * is destroyed. Close only logs the newbie step and passes on to the base; the callback waits for
 * OnDestroy.
 */
#include "slot/ui/QKUnlockAutoSpinPopup.h"

#include "core/LogManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "slot/SlotServices.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKUnlockAutoSpinPopup* QKUnlockAutoSpinPopup::CreateAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKUnlockAutoSpinPopup>(Args{std::move(callback)});
}

void QKUnlockAutoSpinPopup::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    _okButton = bind.Get<Button>("OkButton");
    BindClick(_okButton, this, &QKUnlockAutoSpinPopup::Close);
}

void QKUnlockAutoSpinPopup::Open(const Args& args) {
    _closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
}

void QKUnlockAutoSpinPopup::Close() {
    // Logged on Close alone: a popup destroyed without passing through here leaves no newbie
    // entry.
    LogManager::LogNewbie("autospin");
    UIPopupBase::Close();
}

void QKUnlockAutoSpinPopup::OnDestroy() {
    // The queue goes on however the popup went away.
    if (auto cb = std::move(_closeCallback))
        cb();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
