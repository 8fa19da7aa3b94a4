/*
 * Ties the lucky bubble event to the layer its gifts rise in. Initialising the event reads the
 * spin limit and makes sure the layer is open, so a listener exists before a record update
 * broadcasts its gifts as ShowLuckyBubble. The layer then asks the event back, by id, for the
 * number of art variants and for a sprite per bubble. The introduce popup at the end only fills in
 * texts, reading the spin limit from the event it was opened for.
 */
#include "events/LuckyBubbleActivity.h"

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "engine/Json.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/LuckyBubbleController.h"

namespace tolvaro {

void LuckyBubbleActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    maxSpins = json::Reader(config, "LuckyBubbleActivity").Int32("maxSpins");
    createBubbleController();
}

// The event is raised even when the record carries no bubbles; the list is then empty and the
// layer makes nothing. The parameter lives on this stack frame, so a listener has to copy whatever
// it wants to keep.
void LuckyBubbleActivity::updateActivityData(const ActivityData& record) {
    luckyBubbleParam param;
    param.activityId = _activityId;
    param.bubbleItems = record.bubbles.value_or(std::vector<Item>{});
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowLuckyBubble, &param);
    _activityData = record;
}

int32_t LuckyBubbleActivity::getBubbleTypeCount() {
    if (bubbleTypeCount > 0)
        return bubbleTypeCount;
    // The loop has no early exit, because a missing number must not hide higher ones. With sprites
    // 1, 2 and 4 the count ends at 4, and a bubble that draws 3 gets the picture of variant 1 from
    // getBubbleSprite.
    for (int32_t i = 1; i <= kMaxBubbleTypes; ++i)
        if (getSpriteByName(_activityName + "_" + std::to_string(i)))
            bubbleTypeCount = i;
    return bubbleTypeCount;
}

std::optional<std::string> LuckyBubbleActivity::getBubbleSprite(int32_t variant) const {
    if (std::optional<std::string> sprite =
            getSpriteByName(_activityName + "_" + std::to_string(variant)))
        return sprite;
    return getSpriteByName(_activityName + "_1");
}

void LuckyBubbleActivity::createBubbleController() {
    LuckyBubbleController::createAndPopup();
}

void LuckyBubbleActivity::onEntranceClicked() {
    if (checkAppVersion())
        ActivityIntroducePopup::Open<LuckyBubbleIntroduceController>(_introducePrefabPath,
                                                                     _activityId);
}

#ifdef TOLVARO_DEBUG_TOOLS
bool LuckyBubbleActivity::showDebugBubbles() {
    const ActivityBase* event =
        ActivityManager::HasInstance()
            ? ActivityManager::Instance().getActivityByType(ActivityType::LUCKY_BUBBLE)
            : nullptr;
    if (!event)
        return false;
    luckyBubbleParam param;
    param.activityId = event->getActivityId();
    for (int64_t i = 1; i <= 9; ++i)
        param.bubbleItems.emplace_back(ItemType::Coin, i * 100000);
    EventManager::Instance().TriggerEvent(EventManager::Keys::ShowLuckyBubble, &param);
    return true;
}
#endif

void LuckyBubbleIntroduceController::initLocale() {
    SetText("Button/Label", LocaleManager::L("lucky_bubble_button"));
    SetText("TipLabel", LocaleManager::L("lucky_bubble_desc_launch"));
    SetText("TipLabel2", LocaleManager::L("lucky_bubble_desc_bet"));
    SetText("TextLabel", LocaleManager::LFormat("lucky_bubble_up", std::string()));
}

void LuckyBubbleIntroduceController::fillContent() {
    // A missing event, or one of another type, makes the cast null, and the label is then left as
    // it was.
    if (const auto* event = dynamic_cast<const LuckyBubbleActivity*>(activity()))
        SetText("SpinLabel", std::to_string(event->getMaxSpins()));
}

}  // namespace tolvaro
