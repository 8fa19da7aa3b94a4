/*
 * Keeps a special offer's icon up to date: refreshTime looks the offer up by activityId, writes
 * its time and discount, and shows or hides the node by whether the offer is open. Once an open
 * offer has no time left it asks the server, and onQueryActivityInfo feeds the reply into
 * ActivityManager and tells _endQuery how the asking stands. setActivity has to give the id before
 * these lookups can find the event.
 */
#include "store/QKPackEntranceController.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/SceneLeaveGuard.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "net/messages/ActivityMessages.h"
#include "store/PackHelpers.h"
#include "store/QKPackMainController.h"
#include "store/SpecialOfferActivity.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKPackEntranceController";

// The offer is looked up anew at each use instead of being kept; the result is null without a
// manager or when the event is not a SpecialOfferActivity.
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
    // OpenUI is given no path, so the one for this class has to be set first.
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
    showDiscount(offer->getCurrentProduct());
    const bool open = offer->isOpen();
    node().SetActive(open);
    SetIsIconShow(open);
    // A closed offer stops here, so the query goes out only for one still open with its time up.
    if (!open || offer->getLeftTime() > 0)
        return;
    _endQuery.Ask(activityId, interval,
                  [this](const NetManager::S2CPtr& reply) { onQueryActivityInfo(reply); });
}

void QKPackEntranceController::onQueryActivityInfo(const NetManager::S2CPtr& reply) {
    auto info = std::dynamic_pointer_cast<QKS2CQueryActivityInfo>(reply);
    // A null reply or one of another message type counts as no answer.
    if (!info)
        return _endQuery.Unsettled();
    if (!info->Succeed()) {
        Log::Error(kTag, "the query of event " + std::to_string(activityId) + " failed, code " +
                             std::to_string(info->errorCode));
        return _endQuery.GiveUp();
    }
    if (info->activityData) {
        ActivityManager::Instance().updateOneActivity(info->activityData, true);
        // A record that keeps the offer open past its end would otherwise be asked for again
        // every tick.
        const SpecialOfferActivity* offer = Offer(activityId);
        if (offer && offer->isOpen() && offer->getLeftTime() <= 0)
            _endQuery.Unsettled();
        else
            _endQuery.Settled();
        return;
    }
    _endQuery.Settled();
    // The server keeps no record of an event that is over.
    SpecialOfferActivity* offer = Offer(activityId);
    if (!offer)
        return;
    // Without a stored record the copy starts from a default one, so the id and type have to be
    // filled in here.
    ActivityData closed = offer->getActivityData().value_or(ActivityData{});
    closed.activityId = activityId;
    closed.activityType = offer->getActivityType();
    closed.isOpen = false;
    ActivityManager::Instance().updateOneActivity(closed, true);
    // Run at once so that the icon hides now and not on the next tick; a closed offer returns
    // before the query, so this call does not ask again.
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

// Runs for any purchase: the bought product is not compared, the offer's own state decides.
void QKPackEntranceController::onPurchase(IEventParam* param) {
    auto* bought = dynamic_cast<PurchaseEventParam*>(param);
    SpecialOfferActivity* offer = Offer(activityId);
    if (!bought || !offer)
        return;
    // The grant brought the event's record before it was announced: while a product is
    // still on sale the icon stays.
    if (offer->isAvaliable() && offer->getCurrentProduct())
        return;
    // refreshTime turns the node back on while the offer is open, so the timer is dropped as well
    // as the icon hidden.
    timer = {};
    node().SetActive(false);
    SetIsIconShow(false);
}

void QKPackEntranceController::OnDestroy() {
    // The listeners and the query's callback refer to this object, so both are let go before the
    // base class is torn down.
    _connections.Clear();
    _endQuery.Cancel();
    PackEntranceBase::OnDestroy();
}

}  // namespace tolvaro
