#include "events/ActivityEntranceController.h"

#include "core/EventManager.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "net/NetRequestProcessor.h"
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
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenUI<ActivityEntranceController>();
}

void ActivityEntranceController::setActivity(int32_t activityId) {
    _activityId = activityId;
    if (auto* helper = node().GetComponent<ActivityEntranceHelper>()) {
        helper->Bind();
        Handle<ActivityEntranceController> self(this);
        helper->clickEvent.AddListener([self] {
            if (self)
                self->onClick();
        });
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
    if (!activity || activity->getActivityType() == ActivityType::COUPON ||
        activity->getActivityType() == ActivityType::VoyageTreasure) {
        node().SetActive(false);
        return;
    }
    _activityType = activity->getActivityType();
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
    node().SetActive(open && (_activationId <= 0 || _activationId == _activityId));
    if (activity->isItemToActivity() && IsIconShow() && !open)
        RaiseItemToActivityChanged(_activityType, _activityId);
    SetIsIconShow(open);
    if (!open || activity->getLeftTime() > 0 || netFlag || Time::time() < _nextQueryAt)
        return;
    netFlag = true;
    ++_endQueries;
    auto request = std::make_shared<QKC2SQueryActivityInfo>();
    request->activityId = _activityId;
    Handle<ActivityEntranceController> self(this);
    processor = NetRequestProcessor::Create(
        request,
        [self](const std::string& name) {
            if (self)
                self->OnTimeout(name);
        },
        "QKS2CQueryActivityInfo",
        [self](const NetManager::S2CPtr& reply) {
            if (self)
                self->onQueryActivityInfo(reply);
        },
        false, kEndQueryTimeout);
    Log::Info(kTag,
              "the time of event " + std::to_string(_activityId) + " is up; asking the server");
    processor->Process();
}

void ActivityEntranceController::EndQueryUnanswered() {
    netFlag = false;
    if (_endQueries < kEndQueries) {
        _nextQueryAt = Time::time() + interval * static_cast<double>(1 << (_endQueries - 1));
        return;
    }
    Log::Warning(kTag, "event " + std::to_string(_activityId) +
                           ": its end is still unknown after " + std::to_string(_endQueries) +
                           " queries; asked again later");
    _endQueries = 0;
    _nextQueryAt = Time::time() + kAskAgainSeconds;
}

void ActivityEntranceController::OnTimeout(const std::string&) {
    EndQueryUnanswered();
}

void ActivityEntranceController::onQueryActivityInfo(const NetManager::S2CPtr& reply) {
    auto info = std::dynamic_pointer_cast<QKS2CQueryActivityInfo>(reply);
    if (!info || !info->Succeed()) {
        EndQueryUnanswered();
        return;
    }
    ActivityManager& registry = ActivityManager::Instance();
    ActivityBase* activity = registry.getActivity(_activityId);
    if (!activity) {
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
    if (!record || !record->isOpen)
        sendActivityEnd();
    else
        EndQueryUnanswered();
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
    if (show != node().activeSelf()) {
        node().SetActive(show);
        EventManager::Instance().TriggerEvent(EventManager::Keys::UpdateActivityIconPos);
    }
}

void ActivityEntranceController::onItemToActivityChanged(IEventParam* param) {
    auto* changed = dynamic_cast<itemToActivityChangedParam*>(param);
    if (changed && changed->activityType == _activityType &&
        changed->triggerActivityId != _activityId)
        refreshCurrentActivityType(false);
}

void ActivityEntranceController::onClick() {
    if (!CanOpenFromHud() || !SceneLeaveGuard::CanLeaveCurrent())
        return;
    if (ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId))
        activity->onEntranceClicked();
    refreshRedDot(false);
}

void ActivityEntranceController::OnDestroy() {
    _itemChanged.Disconnect();
    timer.Cancel();
    processor.reset();
    ActivityEntranceBase::OnDestroy();
}

}  // namespace tolvaro
