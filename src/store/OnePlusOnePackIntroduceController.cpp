/*
 * Fills cells that already stand in the popup's template: Init collects them, and
 * createProductView passes them to placeCells together with the cell class to use.
 */
#include "store/OnePlusOnePackIntroduceController.h"

#include <utility>

#include "store/MultiTiersPackActivity.h"

namespace tolvaro {

void OnePlusOnePackCellController::refreshUI() {
    // The goods are drawn without the loading look, and the counter step of the base version is
    // left out.
    showGoods(false);
    showTierState();
    showPrice(true);
}

std::optional<std::string> OnePlusOnePackCellController::lockedSprite() const {
    MultiTiersPackActivity* event = activity();
    // An event named "abc" locks on "abc_2"; without an event the background stays.
    return event ? event->getSpriteByName(event->getActivityName() + "_2") : std::nullopt;
}

OnePlusOnePackIntroduceController* OnePlusOnePackIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId, std::function<void()> continuation) {
    return OpenFrom<OnePlusOnePackIntroduceController>(path, activityId, std::move(continuation));
}

void OnePlusOnePackIntroduceController::Init(const Args& args) {
    PackIntroducePopupBase::Init(args);
    cellHelperList = templateCells();
}

void OnePlusOnePackIntroduceController::createProductView() {
    placeCells<OnePlusOnePackCellController>(cellHelperList);
}

}  // namespace tolvaro
