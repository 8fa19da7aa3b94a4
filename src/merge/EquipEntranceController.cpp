/*
 * Connects the HUD's equipment button to the merge board. AttachTo finds the button, reuses or
 * adds the component and calls init, which hooks up the event, the tap and the repeating check a
 * single time. The red dot has two sources: the GetNewEquip event turns it on at once, while the
 * check sets it on or off to match hasNewTip().
 */
#include "merge/EquipEntranceController.h"

#include "core/EventManager.h"
#include "data/TableManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeMainController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/HudServices.h"
#include "ui/UIGuider.h"

namespace tolvaro {

EquipEntranceController* EquipEntranceController::AttachTo(Node& hud) {
    Node* button = hud.Find(kPath);
    if (button == nullptr)
        return nullptr;
    auto* entrance = button->GetComponent<EquipEntranceController>();
    if (entrance == nullptr)
        entrance = &button->AddComponent<EquipEntranceController>();
    entrance->init();
    return entrance;
}

void EquipEntranceController::init() {
    if (isInited)
        return;
    isInited = true;
    redDot = node().Find("RedDot");
    showRedDot(false);
    _getNewEquip = EventManager::Instance().AddListener(EventManager::Keys::GetNewEquip, this,
                                                        &EquipEntranceController::OnGetNewEquip);
    if (auto* button = node().GetComponent<Button>()) {
        BindClick(button, this, &EquipEntranceController::onClick);
    }
    showRedDot(MergeManager::Instance().hasNewTip());
    // The callback keeps a handle instead of `this` and tests it on each tick, so a tick that
    // comes after the component is gone does nothing.
    Handle<EquipEntranceController> self(this);
    timer = Timer::Repeat(interval, [self] {
        if (self && MergeManager::HasInstance())
            self->showRedDot(MergeManager::Instance().hasNewTip());
    });
    show();
}

void EquipEntranceController::show() {
    // Both conditions are read at the moment of the call; when one of them changes later, show()
    // has to be called again for the button to appear.
    node().SetActive(TableManager::isFunctionOpen("equip") &&
                     GuideUtil::IsGuideFinished(GuideStep::EquipEntry));
}

void EquipEntranceController::hide() {
    node().SetActive(false);
}

void EquipEntranceController::setPosition(Vector3 pos) {
    node().transform().position = pos;
}

void EquipEntranceController::onClick() {
    // The slot and the island of the player scene on screen decide whether the board may open.
    if (const auto& holds = hudServices().shownPlayerSceneHolds; holds && holds())
        return;
    UIGuider::Instance().Hide();
    QKMergeMainController::createAndPopup();
    // Clears the dot without waiting for the timer; if hasNewTip() still holds at the next check,
    // the dot returns.
    showRedDot(false);
}

void EquipEntranceController::showRedDot(bool show) {
    if (Node* dot = redDot.Get())
        dot->SetActive(show);
}

bool EquipEntranceController::redDotShown() const {
    const Node* dot = redDot.Get();
    return dot && dot->activeSelf();
}

void EquipEntranceController::OnGetNewEquip(IEventParam*) {
    showRedDot(true);
}

}  // namespace tolvaro
