/*
 * Opens a help tip at a given position, one at a time, by passing the point through the popup
 * arguments to Open.
 */
#include "rewards/QKDailyBonusTipController.h"

#include "engine/Node.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKDailyBonusTipController* QKDailyBonusTipController::createAndPopup(TipLayout::Point pos) {
    if (UIManager::Instance().ExistsUI<QKDailyBonusTipController>())
        return nullptr;
    return UIManager::Instance().OpenTips<QKDailyBonusTipController>(Args{pos});
}

void QKDailyBonusTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    // A missing or mistyped position falls back to a default point.
    fromPos = ArgAt<TipLayout::Point>(args, 0).value_or(TipLayout::Point{});
    node().transform().position = {fromPos.x, fromPos.y, fromPos.z};
}

}  // namespace tolvaro
