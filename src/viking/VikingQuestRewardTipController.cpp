/*
 * Opens two kinds of self-closing tip, each through a static function that returns null while a
 * tip of its type exists and otherwise packs its parameters into Args. Open reads those values
 * back by position, so the order in both places must match. Both tips set the tap delay before the
 * base Open, place themselves near the given point and pass their closing time to one shared timer
 * helper.
 */
#include "viking/VikingQuestRewardTipController.h"

#include <algorithm>

#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Closes the tip after `closeTime` seconds when that is above the tap delay.
TimerHandle CloseLater(UITipsBase& tip, float closeTime) {
    // At 0.5 s or less no timer starts and the handle stays empty, so the tip waits for a touch;
    // 3.0 closes it after three seconds.
    if (closeTime <= 0.5f)
        return {};
    // A touch can close the tip before the timer fires; once the tip is gone the handle yields
    // null and nothing is closed.
    Handle<UITipsBase> self(&tip);
    return Timer::Delay(closeTime, [self] {
        if (auto* t = self.Get())
            t->Close();
    });
}

}  // namespace

VikingQuestRewardTipController* VikingQuestRewardTipController::createAndPopup(
    const std::vector<Item>& items, Vector3 position, float heightOffset, float closeTime) {
    if (UIManager::Instance().ExistsUI<VikingQuestRewardTipController>())
        return nullptr;
    return UIManager::Instance().OpenTips<VikingQuestRewardTipController>(
        Args{items, position, heightOffset, closeTime});
}

void VikingQuestRewardTipController::Open(const Args& args) {
    _rewardItems = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    const Vector3 from = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    const float heightOffset = ArgAt<float>(args, 2).value_or(0.5f);
    const float closeTime = ArgAt<float>(args, 3).value_or(3.0f);
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    if (Node* root = node().Find("RootNode"))
        root->transform().position = {0, from.y + heightOffset, 1};
    // Only the arrow follows the touch sideways: x = 3.0 is cut to 2.2, while -1.0 stays as it is.
    if (Node* arrow = node().Find("Arrow"))
        arrow->transform().position.x = std::clamp(from.x, -kArrowLimit, kArrowLimit);
    if (Node* list = node().Find("RootNode/RewardNode"))
        for (const Item& item : _rewardItems)
            if (auto* view = RewardItemController::createRewardItem(*list, item)) {
                view->disableClick();
                if (item.itemType == ItemType::Box)
                    view->node().transform().scale = {0.75f, 0.75f, 1};
            }
    _autoClose = CloseLater(*this, closeTime);
}

VikingHighBetController* VikingHighBetController::createAndPopup(Vector3 position,
                                                                 float heightOffset,
                                                                 float closeTime) {
    if (UIManager::Instance().ExistsUI<VikingHighBetController>())
        return nullptr;
    return UIManager::Instance().OpenTips<VikingHighBetController>(
        Args{position, heightOffset, closeTime});
}

void VikingHighBetController::Open(const Args& args) {
    const Vector3 from = ArgAt<Vector3>(args, 0).value_or(Vector3{});
    const float heightOffset = ArgAt<float>(args, 1).value_or(0.3f);
    const float closeTime = ArgAt<float>(args, 2).value_or(1.5f);
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    // Here the whole tip moves on both axes, with no limit on x.
    node().transform().position = {from.x, from.y + heightOffset, 1};
    _autoClose = CloseLater(*this, closeTime);
}

}  // namespace tolvaro
