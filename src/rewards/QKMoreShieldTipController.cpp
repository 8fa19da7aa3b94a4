/*
 * Places a hint over the HUD's shield display, fills in the new capacity and lets a tap close it
 * after a short delay. Open does the placing and starts the timer that sets canClose, which
 * onClickClose checks. The callback is kept until OnDestroy.
 */
#include "rewards/QKMoreShieldTipController.h"

#include "core/LocaleManager.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKMoreShieldTipController* QKMoreShieldTipController::createAndPopup(
    std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKMoreShieldTipController>(Args{std::move(callback)});
}

void QKMoreShieldTipController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Find("Root");
    desLabel = bind.Get<Text>("Root/Des");
    BindClick(bind.Get<Button>("CloseButton"), this, &QKMoreShieldTipController::onClickClose);
}

void QKMoreShieldTipController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    // Without a top screen or a "Top/Shield" node in it, the hint keeps the position it already
    // has.
    if (Node* root = rootNode.Get(); root && UIManager::Instance().topUIController)
        if (Node* shields = UIManager::Instance().topUIController->node().Find("Top/Shield")) {
            const Vector3 at = WorldPosition(*shields);
            const Vector3 parent = root->parent() ? WorldPosition(*root->parent()) : Vector3{};
            // The position is relative to the parent, so the parent's world position is taken off:
            // shields at x 300 under a parent at x 100 give 200.
            root->transform().position = {at.x - parent.x, at.y - parent.y, at.z - parent.z};
        }
    if (Text* des = desLabel.Get())
        des->text = LocaleManager::LFormat("extra_shield_desc2", kShieldCapacity);
    Handle<QKMoreShieldTipController> self(this);
    _canCloseTimer = Timer::Delay(kCloseDelay, [self] {
        if (self)
            self->canClose = true;
    });
}

void QKMoreShieldTipController::onClickClose() {
    // An early tap is dropped, not remembered; the player has to tap again.
    if (canClose)
        Close();
}

void QKMoreShieldTipController::OnDestroy() {
    // Cancelled before the callback runs, so the timer cannot fire during teardown.
    _canCloseTimer.Cancel();
    // The tip queue goes on however the hint went away.
    if (auto cb = std::move(closeCallback))
        cb();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
