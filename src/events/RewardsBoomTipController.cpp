/*
 * Shows reward icons with a live countdown in a small tip. createAndPopup packs its values into
 * Args, Init finds the template's nodes, and Open unpacks the values, places the tip, creates the
 * icons and starts the timers. The timers check a handle before they touch the tip, since it may
 * be closed by a tap in the meantime.
 */
#include "events/RewardsBoomTipController.h"

#include "core/TimeUtil.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/LoginManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {

RewardsBoomTipController* RewardsBoomTipController::createAndPopup(const std::vector<Item>& items,
                                                                   int64_t endTime,
                                                                   Vector3 position,
                                                                   double closeTime) {
    if (UIManager::Instance().ExistsUI<RewardsBoomTipController>())
        return nullptr;
    // Open reads these back by position and type, so the order here and the ArgAt calls there must
    // change together.
    return UIManager::Instance().OpenTips<RewardsBoomTipController>(
        Args{items, endTime, position, closeTime});
}

void RewardsBoomTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Find("Root");
    rewardNode = bind.Find("Root/Items");
    timeLabel = bind.Get<Text>("Root/TimeLabel");
}

void RewardsBoomTipController::Open(const Args& args) {
    activeTapToClose(kTapCloseSeconds, true);
    UITipsBase::Open(args);
    _rewardItems = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    endTime = ArgAt<int64_t>(args, 1).value_or(0);
    fromPos = ArgAt<Vector3>(args, 2).value_or(Vector3{});
    closeTime = ArgAt<double>(args, 3).value_or(0);
    if (Node* root = rootNode.Get())
        root->transform().position = fromPos;
    if (Node* parent = rewardNode.Get())
        for (const Item& item : _rewardItems)
            RewardItemController::createRewardItem(*parent, item);
    Handle<RewardsBoomTipController> self(this);
    // Called once directly because the repeating timer first fires after a second; until then the
    // label would show the template's text.
    refreshTime();
    _countdown = Timer::Repeat(1.0, [self] {
        if (self)
            self->refreshTime();
    });
    // A close time of zero or less means the tip does not close by itself.
    if (closeTime > 0)
        _autoClose = Timer::Delay(closeTime, [self] {
            if (self)
                self->Close();
        });
}

void RewardsBoomTipController::refreshTime() {
    Text* label = timeLabel.Get();
    if (!label)
        return;
    const int64_t now = LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() : 0;
    // Both times are in milliseconds and the division drops the rest: 61,500 ms left shows 61 s,
    // and 999 ms already counts as finished. Without a login manager the current time is 0 and the
    // remainder becomes huge, so it is capped before the cast to 32 bits, which could otherwise
    // turn it into a wrong or negative number.
    const int64_t left = (endTime - now) / 1000;
    label->text = left > 0 ? TimeUtil::getLetterTime(
                                 static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)), true)
                           : std::string("Finished");
}

}  // namespace tolvaro
