/*
 * Opens the HUD icon of a trigger pack and keeps its countdown and visibility up to date.
 * createPackIcon points the UI path at the pack's own template before opening, Open stores the
 * product and draws, and refreshTime reads the remaining seconds on each call. A tap opens the
 * main popup for the stored product.
 */
#include "store/QKTriggerPackEntranceController.h"

#include "core/TimeUtil.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "store/PackHelpers.h"
#include "store/QKTriggerPackMainController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

QKTriggerPackEntranceController* QKTriggerPackEntranceController::createPackIcon(
    const TriggerProduct& product) {
    const std::string bundle = TriggerPackBundle(product);
    if (bundle.empty() || !ResManager::Instance().IsDownloadResExist(bundle))
        return nullptr;
    RegisterPackHelpers();
    // The path is registered under the class name, not per pack, so it must be set before OpenUI
    // each time; an icon for another pack replaces it.
    UIPathHelper::setUIPath(
        ClassName, std::string(ResManager::SpecialOfferPath) + product.packName + "/PackEntrance");
    return UIManager::Instance().OpenUI<QKTriggerPackEntranceController>({product});
}

void QKTriggerPackEntranceController::Open(const Args& args) {
    PackEntranceBase::Open(args);
    triggerProduct = ArgAt<TriggerProduct>(args, 0);
    if (!BindHelper())
        Log::Error("QKTriggerPackEntranceController", "the icon has no PackEntranceHelper");
    refreshUI();
}

void QKTriggerPackEntranceController::refreshTime() {
    Text* label = timeLabel.Get();
    if (!label)
        return;
    const int64_t left = TriggerPackSecondsLeft();
    // One second left still shows the icon; at 0 it is hidden and the label keeps its last text.
    node().SetActive(left > 0);
    SetIsIconShow(left > 0);
    if (left > 0)
        label->text = TimeUtil::getLetterTime(static_cast<int32_t>(left), true);
    showDiscount(triggerProduct ? &*triggerProduct : nullptr);
}

void QKTriggerPackEntranceController::onClick() {
    if (!CanOpenFromHud() || !triggerProduct)
        return;
    QKTriggerPackMainController::createAndPopup(*triggerProduct, nullptr);
}

}  // namespace tolvaro
