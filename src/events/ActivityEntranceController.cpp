/*
 * Drives one event's HUD icon: its countdown, its red dot, its taps and the moment the event ends.
 * createActivityIcon opens the template, and setActivity must follow to bind the nodes and start
 * the repeating refreshTime. When the time runs out on an open event, the server is asked and its
 * reply decides whether the end is announced. Icons of an exclusive type share one place:
 * _activationId holds the event the registry chose, and ItemToActivityChanged makes the others
 * choose again. The event is looked up by id on each use, never kept as a pointer.
 */
#include "events/ActivityEntranceController.h"

#include "core/EventManager.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "net/messages/ActivityMessages.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityEntranceController";
constexpr const char* kRedDot = "redDotImage";

void RaiseItemToActivityChanged(int32_t type, int32_t id) {
    itemToActivityChangedParam param;
    param.activityType = type;
    param.triggerActivityId = id;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ItemToActivityChanged, &param);
}

}  // namespace

ActivityEntranceController* ActivityEntranceController::createActivityIcon(
    const std::string& path) {
    if (path.empty())
        return nullptr;
    ScreenTemplate::Register<ActivityEntranceHelper>("ActivityEntranceHelper");
    // OpenUI receives only the class, so the path of this icon's template has to be set for that
    // class just before the call.
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenUI<ActivityEntranceController>();
}

void ActivityEntranceController::setActivity(int32_t activityId) {
    _activityId = activityId;
    if (auto* helper = node().GetComponent<ActivityEntranceHelper>()) {
        // Bind fills the helper's handles, so it has to run before they are copied below.
        helper->Bind();
        helper->clickEvent.AddListener(OwnerClick(this, &ActivityEntranceController::onClick));
        timeNode = helper->timeNode;
        timeLabel = helper->timeLabel;
        needShowTime = helper->needShowTime;
    } else {
        Log::Error(kTag, "setActivity(): the icon of event " + std::to_string(activityId) +
                             " has no ActivityEntranceHelper");
    }
    _itemChanged =
        EventManager::Instance().AddListener(EventManager::Keys::ItemToActivityChanged, this,
                                             &ActivityEntranceController::onItemToActivityChanged);
    refreshUI();
}

void ActivityEntranceController::refreshUI() {
    ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    // Returning here also means that no timer is started for a missing or coupon event.
    if (!activity || activity->getActivityType() == ActivityType::COUPON) {
        node().SetActive(false);
        return;
    }
    _activityType = activity->getActivityType();
    // StartTicking runs refreshTime at once, and that may raise an event carrying _activityType,
    // so the type is set first.
    timer = StartTicking(this, &ActivityEntranceController::refreshTime, interval);
    if (!needShowTime)
        if (Node* n = timeNode.Get())
            n->SetActive(false);
    refreshRedDot(true);
    refreshCurrentActivityType(true);
}

void ActivityEntranceController::refreshTime() {
    Text* label = timeLabel.Get();
    if (!label)
        return;
    ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    if (!activity)
        return;
    label->text = activity->getLeftTimeInStr();
    const bool open = activity->isOpen();
    // An _activationId of 0 or less means no choice has been made, and an open event then shows.
    // With _activityId 7, a chosen 7 shows this icon, while a chosen 9 hides it even though its
    // event is open.
    node().SetActive(open && (_activationId <= 0 || _activationId == _activityId));
    // Tested before SetIsIconShow updates the flag, so the change is raised on the tick where the
    // event closes and not on the ones after it.
    if (activity->isItemToActivity() && IsIconShow() && !open)
        RaiseItemToActivityChanged(_activityType, _activityId);
    SetIsIconShow(open);
    // A permanent event reports 1 as its time left, so it returns here and never asks the server
    // about its end.
    if (!open || activity->getLeftTime() > 0)
        return;
    _endQuery.Ask(_activityId, interval,
                  [this](const NetManager::S2CPtr& reply) { onQueryActivityInfo(reply); });
}

void ActivityEntranceController::onQueryActivityInfo(const NetManager::S2CPtr& reply) {
    auto info = std::dynamic_pointer_cast<QKS2CQueryActivityInfo>(reply);
    // A reply of another type makes the cast null and is handled like a failed one: the record
    // stays as it is and no end is announced.
    if (!info || !info->Succeed()) {
        _endQuery.Unsettled();
        return;
    }
    ActivityManager& registry = ActivityManager::Instance();
    ActivityBase* activity = registry.getActivity(_activityId);
    if (!activity) {
        _endQuery.Settled();
        sendActivityEnd();
        return;
    }
    std::optional<ActivityData> record = info->activityData;
    if (!record) {
        // No record: the event is over for this player.
        if (auto& current = activity->activityData()) {
            current->isOpen = false;
            record = current;
        }
    }
    registry.updateOneActivity(record, true);
    if (!record || !record->isOpen) {
        _endQuery.Settled();
        sendActivityEnd();
    } else {
        _endQuery.Unsettled();
    }
    if (ActivityType::isCollectActivity(_activityType))
        EventManager::Instance().TriggerEvent(EventManager::Keys::CollectActivityRefresh);
}

void ActivityEntranceController::sendActivityEnd() {
    Log::Info(kTag, "event " + std::to_string(_activityId) + " has ended");
    ActivityIdParam param;
    param.activityId = _activityId;
    param.activityType = _activityType;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ActivityEnd, &param);
}

void ActivityEntranceController::refreshRedDot(bool flag) {
    if (flag == redDotFlag)
        return;
    redDotFlag = flag;
    ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    if (!activity || !activity->showRedDot())
        return;
    if (Node* dot = node().Find(kRedDot))
        dot->SetActive(redDotFlag);
}

// With `join` set, an item-to-event icon tells the other icons of its type to choose again. Their
// listener calls this with false, so the answer raises no further event and the icons do not
// trigger each other endlessly.
void ActivityEntranceController::refreshCurrentActivityType(bool join) {
    if (!ActivityManager::isExclusiveActivity(_activityType))
        return;
    ActivityManager& registry = ActivityManager::Instance();
    ActivityBase* activity = registry.getActivity(_activityId);
    if (!activity || !activity->isOpen())
        return;
    if (join && activity->isItemToActivity())
        RaiseItemToActivityChanged(_activityType, _activityId);
    ActivityBase* chosen = registry.getActivityByType(_activityType);
    if (!chosen)
        return;
    _activationId = chosen->getActivityId();
    const bool show = _activationId == _activityId;
    // The column is only re-stacked when visibility really flips. If events 7 and 9 share a type
    // and the registry chooses 9, icon 7 turns itself off and icon 9 stays or turns on.
    if (show != node().activeSelf()) {
        node().SetActive(show);
        EventManager::Instance().TriggerEvent(EventManager::Keys::UpdateActivityIconPos);
    }
}

void ActivityEntranceController::onItemToActivityChanged(IEventParam* param) {
    auto* changed = dynamic_cast<itemToActivityChangedParam*>(param);
    // The icon that raised the event skips it, as do icons of other types.
    if (changed && changed->activityType == _activityType &&
        changed->triggerActivityId != _activityId)
        refreshCurrentActivityType(false);
}

void ActivityEntranceController::onClick() {
    // A refused tap returns before the red dot is cleared, so the dot stays until a tap gets
    // through.
    if (!CanOpenFromHud() || !SceneLeaveGuard::CanLeaveCurrent())
        return;
    if (ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId))
        activity->onEntranceClicked();
    refreshRedDot(false);
}

void ActivityEntranceController::OnDestroy() {
    _itemChanged.Disconnect();
    timer.Cancel();
    // The query's callback holds a plain `this`, so it must be cancelled before the icon goes
    // away.
    _endQuery.Cancel();
    ActivityEntranceBase::OnDestroy();
}

}  // namespace tolvaro
