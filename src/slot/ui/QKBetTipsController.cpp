/*
 * Opens the bet tip as a popup and makes sure the queue behind it goes on. The callback travels
 * through the popup's arguments into a member and runs when the popup is destroyed, or straight
 * from createAndPopup when the popup cannot open.
 */
#include "slot/ui/QKBetTipsController.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKBetTipsController* QKBetTipsController::createAndPopup(std::function<void()> callback) {
    // Once, whether the popup runs it or never opens.
    auto pending = std::make_shared<std::function<void()>>(std::move(callback));
    // Copies of this function share one slot through the pointer, so a call through one copy
    // empties it for the others too.
    std::function<void()> once = [pending] {
        if (auto cb = std::exchange(*pending, nullptr))
            cb();
    };
    auto* popup = UIManager::Instance().OpenPopup<QKBetTipsController>(Args{once});
    if (!popup) {
        Log::Error("QKBetTipsController", "createAndPopup(): the bet tip could not be opened");
        once();
    }
    return popup;
}

void QKBetTipsController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    BindClick(bind.Get<Button>("OkButton"), this, &QKBetTipsController::Close);
}

void QKBetTipsController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    // Set on opening rather than on the OK click, so the tip counts as shown however it goes away.
    UIGuider::Instance().guideMoreBetOver = true;
    UIPopupBase::Open(args);
}

void QKBetTipsController::OnDestroy() {
    if (auto cb = std::exchange(closeCallback, nullptr))
        cb();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
