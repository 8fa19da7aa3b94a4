/*
 * Fills one calendar cell: Init sets the frames, label, overlay and reward icons from the day's
 * number, and the queries read the result back from the nodes.
 */
#include "rewards/QKDailyBonusItemController.h"

#include "core/LocaleManager.h"
#include "engine/Node.h"
#include "ui/RewardItemController.h"

namespace tolvaro {

void QKDailyBonusItemController::Init(int day, int dayCount, bool todayClaimed,
                                      const std::vector<Item>& rewards) {
    _isToday = day == dayCount;
    if (Text* label = dayLabel.Get())
        label->text = LocaleManager::LFormat("common_day", day);
    if (Image* t = today.Get())
        t->node().SetActive(_isToday);
    if (Image* o = otherDay.Get())
        o->node().SetActive(!_isToday);
    outlineColor = _isToday ? kTodayOutline : kOtherDayOutline;
    // Past days are covered, and today once claimed: with dayCount 3 and today unclaimed, days 1
    // and 2 are.
    if (Image* shadow = shadowSprite.Get())
        shadow->node().SetActive(day < dayCount || (_isToday && todayClaimed));
    Node* layer = rewardLayer.Get();
    if (!layer)
        return;
    for (const Item& item : rewards)
        RewardItemController::createRewardItem(*layer, item);
    // Several icons on days 1 to 6 shrink to 0.8; day 7 stays full size.
    const float scale = day != kMaxDay && rewards.size() > 1 ? 0.8f : 1.0f;
    layer->transform().scale = {scale, scale, 1};
}

// Reads the overlay itself, so without one the answer is false.
bool QKDailyBonusItemController::Claimed() const {
    const Image* shadow = shadowSprite.Get();
    return shadow && shadow->node().activeSelf();
}

int QKDailyBonusItemController::RewardIconCount() const {
    const Node* layer = rewardLayer.Get();
    return layer ? static_cast<int>(layer->childCount()) : 0;
}

}  // namespace tolvaro
