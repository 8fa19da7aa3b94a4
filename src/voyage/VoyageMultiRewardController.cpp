/*
 * Shows the run's rewards as one merged grid and hands them to the reward presentation on a single
 * tap. Open prepares the list and the cells and starts the delay that unlocks the button. The tap
 * hides the popup but keeps it alive until the presentation ends; closing it then runs the
 * caller's callback through the base class.
 */
#include "voyage/VoyageMultiRewardController.h"

#include "core/LocaleManager.h"
#include "events/RewardGrid.h"
#include "model/GameUtil.h"
#include "ui/EffectManager.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {

VoyageMultiRewardController* VoyageMultiRewardController::createAndPopup(
    const std::vector<Item>& items, std::function<void()> callback, const std::string& reason) {
    return UIManager::Instance().OpenPopup<VoyageMultiRewardController>(
        Args{items, std::move(callback), reason});
}

void VoyageMultiRewardController::Init(const Args& args) {
    VoyagePopupBase::Init(args);
    bindButton("CollectButton", &VoyageMultiRewardController::onClickCollect);
}

void VoyageMultiRewardController::Open(const Args& args) {
    popupAnimFlag = false;
    // Merging into an empty list combines duplicates within the bank itself, and the grid is sized
    // by the merged count.
    _itemList =
        GameUtil::mergeItems({}, ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{}));
    onClosed = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    _reason = ArgAt<std::string>(args, 2).value_or(std::string());
    VoyagePopupBase::Open(args);
    if (Node* tip = node().Find("TipsLabel"))
        UIUtil::popupAnim(*tip);
    if (Node* parent = node().Find("RewardNode")) {
        const RewardGrid grid = RewardGrid::For(static_cast<int>(_itemList.size()));
        // Stops at the shorter of the two lists; an item without a grid position gets no cell but
        // stays in _itemList and is still presented.
        for (size_t i = 0; i < _itemList.size() && i < grid.positions.size(); ++i)
            if (RewardItemBigController* cell =
                    RewardItemBigController::createRewardItem(*parent, _itemList[i])) {
                cell->disableClick();
                cell->node().transform().position = grid.positions[i];
                const float e =
                    _itemList[i].itemType == ItemType::Box ? grid.scale * 0.9f : grid.scale;
                cell->node().transform().scale = {e, e, 1};
            }
    }
    // The popup can go before the delay ends, so the timer holds a handle, not the raw pointer.
    Handle<VoyageMultiRewardController> self(this);
    _clickTimer = Timer::Delay(kClickDelaySeconds, [self] {
        if (self)
            self->clickFlag = true;
    });
}

// Taps before the delay ends are dropped without using up onceFlag, so a later tap still collects.
void VoyageMultiRewardController::onClickCollect() {
    if (!clickFlag || onceFlag)
        return;
    onceFlag = true;
    // Hidden, not closed: closing here would run the caller's callback before the rewards have
    // been presented.
    FakeHide(false);
    Handle<VoyageMultiRewardController> self(this);
    EffectManager::Instance().showRewardAnim(
        _itemList,
        [self] {
            if (VoyageMultiRewardController* popup = self.Get())
                popup->Close();
        },
        _reason);
}

}  // namespace tolvaro
