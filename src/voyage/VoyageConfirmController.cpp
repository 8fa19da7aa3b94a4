/*
 * Opens a yes-or-no popup and reports the choice through a callback when the popup closes. The
 * buttons do not call back themselves: answer() records the choice and closes, and onClosed, set
 * in Open(), passes it on.
 */
#include "voyage/VoyageConfirmController.h"

#include "core/LocaleManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

VoyageConfirmController* VoyageConfirmController::createAndPopup(int32_t leftCount,
                                                                 std::function<void(bool)> callback,
                                                                 std::optional<Item> item) {
    // Both templates share one class name, so the path has to be set anew before each OpenPopup(),
    // or the template of the previous call would be used.
    UIPathHelper::setUIPath(ClassName, leftCount >= 0
                                           ? "UI/ActivityCommon/VoyageTreasureConfirmPopup"
                                           : "UI/ActivityCommon/VoyageTreasureConfirm2Popup");
    return UIManager::Instance().OpenPopup<VoyageConfirmController>(
        Args{leftCount, std::move(callback), std::move(item)});
}

std::optional<std::string> VoyageConfirmController::TipText(int32_t leftCount) {
    if (leftCount < 0)
        return std::nullopt;
    if (leftCount == 0)
        return LocaleManager::L("vot_popup_desc_just0");
    if (leftCount == 1)
        return LocaleManager::LFormat("vot_popup_desc_just1", 1);
    return LocaleManager::LFormat("vot_popup_desc_just", leftCount);
}

void VoyageConfirmController::Init(const Args& args) {
    VoyagePopupBase::Init(args);
    bindButton("PlayOnButton", &VoyageConfirmController::onPlayOn);
    bindButton("GiveUpButton", &VoyageConfirmController::onGiveUp);
}

void VoyageConfirmController::Open(const Args& args) {
    // A missing count becomes -1 and is treated like a negative one, so the template's text stays.
    leftCount = ArgAt<int32_t>(args, 0).value_or(-1);
    closeCallback = ArgAt<std::function<void(bool)>>(args, 1).value_or(nullptr);
    const std::optional<Item> item =
        ArgAt<std::optional<Item>>(args, 2).value_or(std::optional<Item>{});
    // Set before the base Open(). Closing without a button finds isGiveUp still false and so
    // answers "play on".
    onClosed = [this] {
        // The exchange empties closeCallback before the call, so a second close cannot answer
        // again.
        if (std::function<void(bool)> cb = std::exchange(closeCallback, nullptr))
            cb(isGiveUp);
    };
    VoyagePopupBase::Open(args);
    if (std::optional<std::string> tip = TipText(leftCount))
        setText("TipLabel", *tip);
    if (Node* rewardNode = node().Find("RewardNode"); rewardNode && item)
        if (RewardItemController* cell = RewardItemController::createRewardItem(*rewardNode, *item))
            if (item->itemType != ItemType::Box)
                cell->node().transform().scale = {1.2f, 1.2f, 1};
}

void VoyageConfirmController::answer(bool giveUp) {
    // The first tap decides; a tap on the other button while the popup closes changes nothing.
    if (onceFlag)
        return;
    onceFlag = true;
    isGiveUp = giveUp;
    Close();
}

void VoyageConfirmController::onPlayOn() {
    answer(false);
}

void VoyageConfirmController::onGiveUp() {
    answer(true);
}

}  // namespace tolvaro
