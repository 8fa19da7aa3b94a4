/*
 * Opens the lock tip above a given point and closes it by tap or by timer. createAndPopup packs
 * its values into Args in the order in which Open reads them back by index, so the two must change
 * together.
 */
#include "battlepass/BattlePassTextTipController.h"

#include "ui/UIManager.h"

namespace tolvaro {

BattlePassTextTipController* BattlePassTextTipController::createAndPopup(Vector3 pos,
                                                                         float heightOffset,
                                                                         float closeTime) {
    if (UIManager::Instance().ExistsUI<BattlePassTextTipController>())
        return nullptr;
    return UIManager::Instance().OpenTips<BattlePassTextTipController>(
        Args{pos, heightOffset, closeTime});
}

void BattlePassTextTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open({});
    fromPos = ArgAt<Vector3>(args, 0).value_or(Vector3{});
    heightOffset = ArgAt<float>(args, 1).value_or(0);
    const float closeTime = ArgAt<float>(args, 2).value_or(0);
    node().transform().position = {fromPos.x, fromPos.y + heightOffset, 1};
    if (closeTime > 0.5f) {
        // The callback holds a Handle instead of a bare pointer, so a tip already gone when the
        // delay ends is not touched.
        Handle<BattlePassTextTipController> self(this);
        _closeTimer = Timer::Delay(closeTime, [self] {
            if (self)
                self->Close();
        });
    }
}

void BattlePassTextTipController::OnDestroy() {
    _closeTimer.Cancel();
    UITipsBase::OnDestroy();
}

}  // namespace tolvaro
