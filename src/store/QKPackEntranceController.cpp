#include "store/QKPackEntranceController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "events/ActivityManager.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/ActivityMessages.h"
#include "store/PackHelpers.h"
#include "store/QKPackMainController.h"
#include "store/SpecialOfferActivity.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKPackEntranceController";

SpecialOfferActivity* Offer(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<SpecialOfferActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

QKPackEntranceController* QKPackEntranceController::createPackIcon(const std::string& path) {
    if (path.empty())
        return nullptr;
    RegisterPackHelpers();
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenUI<QKPackEntranceController>();
}

void QKPackEntranceController::Open(const Args& args) {
    PackEntranceBase::Open(args);
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnPurchaseSuccess, this,
                                       &QKPackEntranceController::onPurchase);
    _connections += events.AddListener(EventManager::Keys::OnFinishGuide, this,
                                       &QKPackEntranceController::onFinishGuide);
}

void QKPackEntranceController::setActivity(int32_t id) {
    activityId = id;
    if (!BindHelper())
        Log::Error(kTag, "the icon of event " + std::to_string(id) + " has no PackEntranceHelper");
    refreshUI();
}

void QKPackEntranceController::refreshTime() {
    SpecialOfferActivity* offer = Offer(activityId);
    if (!offer)
        return;
    if (Text* label = timeLabel.Get())
        label->text = offer->getLeftTimeInStr();
    const bool open = offer->isOpen();
    node().SetActive(open);
    SetIsIconShow(open);
    if (!open || offer->getLeftTime() > 0 || netFlag || Time::time() < _nextQueryAt)
        return;
    netFlag = true;
    ++_queries;
    auto request = std::make_shared<QKC2SQueryActivityInfo>();
    request->activityId = activityId;
    Handle<QKPackEntranceController> self(this);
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
        false, kQueryTimeout);
    processor->Process();
}

void QKPackEntranceController::QueryUnanswered() {
    netFlag = false;
    if (_queries < kEndQueries) {
        _nextQueryAt = Time::time() + interval * static_cast<double>(1 << (_queries - 1));
        return;
    }
    Log::Warning(kTag, "event " + std::to_string(activityId) + ": no answer to " +
                           std::to_string(_queries) + " queries; asked again later");
    _queries = 0;
    _nextQueryAt = Time::time() + kAskAgainSeconds;
}

void QKPackEntranceController::OnTimeout(const std::string&) {
    QueryUnanswered();
}

void QKPackEntranceController::onQueryActivityInfo(const NetManager::S2CPtr& reply) {
    auto info = std::dynamic_pointer_cast<QKS2CQueryActivityInfo>(reply);
    if (!info)
        return QueryUnanswered();
    if (!info->Succeed()) {
        // The server refused the question: it is not asked again.
        Log::Error(kTag, "the query of event " + std::to_string(activityId) + " failed, code " +
                             std::to_string(info->errorCode));
        return;
    }
    netFlag = false;
    if (info->activityData) {
        ActivityManager::Instance().updateOneActivity(info->activityData, true);
        return;
    }
    // The server keeps no record of an event that is over.
    SpecialOfferActivity* offer = Offer(activityId);
    if (!offer)
        return;
    ActivityData closed = offer->getActivityData().value_or(ActivityData{});
    closed.activityId = activityId;
    closed.activityType = offer->getActivityType();
    closed.isOpen = false;
    ActivityManager::Instance().updateOneActivity(closed, true);
    refreshTime();
}

void QKPackEntranceController::onClick() {
    if (!CanOpenFromHud() || !SceneLeaveGuard::CanLeaveCurrent())
        return;
    SpecialOfferActivity* offer = Offer(activityId);
    Product* product = offer ? offer->getCurrentProduct() : nullptr;
    if (!offer || !product) {
        node().SetActive(false);
        return;
    }
    QKPackMainController::createAndPopup(*product, *offer, nullptr);
}

void QKPackEntranceController::onPurchase(IEventParam* param) {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    SpecialOfferActivity* offer = Offer(activityId);
    if (!bought || !offer)
        return;
    // The grant brought the event's record before it was announced: while a product is
    // still on sale the icon stays.
    if (offer->isAvaliable() && offer->getCurrentProduct())
        return;
    timer = {};
    node().SetActive(false);
    SetIsIconShow(false);
}

void QKPackEntranceController::OnDestroy() {
    _connections.Clear();
    processor.reset();
    PackEntranceBase::OnDestroy();
}

}  // namespace tolvaro
