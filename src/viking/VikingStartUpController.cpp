/*
 * Shows the gift of a viking quest event and turns a tap on the collect button into one claim.
 * Only the activity id is kept: Open() and onClickCollect() each look the event up again. The
 * claim's answer may come after the popup is gone, so its callbacks reach the popup through a
 * Handle and test it first.
 */
#include "viking/VikingStartUpController.h"

#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "net/NetErrorCode.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "viking/VikingQuestActivity.h"

namespace tolvaro {

VikingStartUpController* VikingStartUpController::createAndPopup(VikingQuestActivity* activity) {
    if (!activity)
        return nullptr;
    return UIManager::Instance().OpenPopup<VikingStartUpController>(
        Args{activity->getActivityId()});
}

void VikingStartUpController::Init(const Args& args) {
    UIPopupBase::Init(args);
    if (Node* n = node().Find("CollectButton"))
        BindClick(n->GetComponent<Button>(), this, &VikingStartUpController::onClickCollect);
}

void VikingStartUpController::Open(const Args& args) {
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    UIPopupBase::Open(args);
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    // The base Open() has already run here, so an event that is gone or has no items is handled by
    // closing the popup again.
    if (!event || event->getStarUpItems().empty()) {
        Close();
        return;
    }
    if (Node* parent = node().Find("RewardNode"))
        for (const Item& item : event->getStarUpItems())
            if (auto* view = RewardItemBigController::createRewardItem(*parent, item)) {
                view->disableClick();
                view->node().transform().scale = {0.7f, 0.7f, 1};
            }
}

void VikingStartUpController::onClickCollect() {
    if (onceFlag)
        return;
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(activityId);
    if (!event)
        return;
    Handle<VikingStartUpController> self(this);
    const std::string reason = event->getActivityName();
    // The flag takes claimFreeItems()'s own result, so when that returns false the button stays
    // live for another tap.
    onceFlag = event->claimFreeItems([self, reason](const VikingQuestActivity::ClaimResult& r) {
        using Kind = VikingQuestActivity::ClaimResult::Kind;
        if (r.kind == Kind::Success) {
            if (auto* popup = self.Get())
                popup->FakeHide(false);
            // The popup is closed by the animation's end callback, not here. The reward still
            // plays if the popup is already gone.
            EffectManager::Instance().showRewardAnim(
                r.items,
                [self] {
                    if (auto* popup = self.Get())
                        popup->Close();
                },
                reason);
            return;
        }
        const bool timeout = r.kind == Kind::Timeout;
        NoticeController::Show("Notice", NetErrorCode::getDescription(timeout ? -200 : r.errorCode),
                               [self, timeout] {
                                   auto* popup = self.Get();
                                   if (!popup)
                                       return;
                                   // Released before a possible Close(): after a time-out the
                                   // popup stays open, and with the flag still set the next tap
                                   // would be ignored.
                                   popup->onceFlag = false;
                                   if (!timeout)
                                       popup->Close();
                               });
    });
}

}  // namespace tolvaro
