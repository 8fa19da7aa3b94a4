/*
 * Takes a purchase from the platform's answer through the server's record to the goods on screen.
 * buyProduct opens one purchase at a time; a paid answer is stored as an unfinished order before
 * SendOrder sends it, and the outcome settles it, drops it after a refusal or leaves it stored for
 * ResumeOrders. The goods come separately through onPurchaseGranted, before or after the
 * acknowledgement, or with no purchase waiting. The _purchase fields describe the one purchase on
 * screen and end in EndPurchase, while _finishedOrders and _grantedOrders recognise an order
 * already finished or credited.
 */
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "net/NetErrorCode.h"
#include "net/NetUi.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "store/MultiTiersPackActivity.h"
#include "store/QKContactNoticeController.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "StoreManager";
constexpr int kTimeoutErrorCode = -200;
using Purchase = sdk::PurchaseService;

// The parameter lives in this stack frame, so the pointer passed on is valid only until the call
// returns.
void RaisePurchase(std::string_view key, const std::string& productId) {
    PurchaseEventParam param;
    param.productId = productId;
    EventManager::Instance().TriggerEvent(key, &param);
}

}  // namespace

bool StoreManager::buyProduct(const Product& product, std::function<void()> ended) {
    if (_purchaseInProgress) {
        Log::Warning(
            kTag, "buyProduct(): a purchase is already waiting; " + product.id + " is not started");
        // The turned-down caller's callback runs at once, before the return; the purchase under
        // way keeps its own.
        if (ended)
            ended();
        return false;
    }
    // All state is set before the platform is asked, so an answer finds it complete however early
    // it comes.
    _purchaseInProgress = true;
    _purchaseProductId = product.id;
    // Empty until the platform answers, so no order sent again in the meantime is taken for this
    // purchase.
    _purchaseOrderId.clear();
    _purchaseEnded = std::move(ended);
    NetUi::Current().ShowNetWaiting();
    // Prices are held in cents: 499 is logged as 4.99.
    LogManager::logOrderSubmit(LogicSceneStack::Instance().getLogicScene(), product.id,
                               product.productKey, static_cast<double>(product.price) / 100.0,
                               "USD");
    const std::string productId = product.id;
    Purchase::Instance().BuyProduct(
        productId, _guard.Guard([this, productId](Purchase::PurchaseResult result) {
            OnPurchaseAnswered(productId, std::move(result));
        }));
    // True means only that the purchase was started; its result comes through OnPurchaseAnswered.
    return true;
}

void StoreManager::OnPurchaseAnswered(const std::string& productId,
                                      Purchase::PurchaseResult result) {
    // Cancelled and failed purchases both end here with nothing stored or sent; only a failure
    // brings up the contact notice.
    if (result.status != Purchase::Status::Purchased) {
        const bool cancelled = result.status == Purchase::Status::Cancelled;
        Log::Info(kTag, "buyProduct(): " + productId +
                            (cancelled ? " cancelled" : " failed: " + result.error));
        LogManager::logOrderPay(
            cancelled ? "cancel" : "failure", "", productId, 0, cancelled ? "cancel" : "platform",
            0, LogicSceneStack::Instance().getLogicScene(), orderContext("order_param"), "none");
        EndPurchase();
        if (!cancelled)
            QKContactNoticeController::CreateAndPopup("purchase_failed", productId);
        return;
    }
    // From here an acknowledgement or a grant can be matched to this purchase by its order id.
    _purchaseOrderId = result.orderId;
    const UnfinishedOrders::Order order{result.orderId, productId, result.purchaseToken};
    // Kept before it leaves: whatever happens to the request, the paid order is sent again.
    _unfinished.Load();
    if (!_unfinished.Add(order)) {
        Log::Error(kTag, "buyProduct(): the platform completed " + productId +
                             " without an order id or token; the server cannot record it");
        EndPurchase();
        QKContactNoticeController::CreateAndPopup("purchase_failed", productId);
        return;
    }
    // The waiting overlay stays up: the order's outcome, the grant or the timer ends the purchase
    // later.
    SendOrder(order);
}

// Joins the stored orders with those the platform still reports as open, then sends them all. An
// order missing from the device's list is picked up again this way.
void StoreManager::ResumeOrders() {
    _unfinished.Load();
    Purchase::Instance().RestoreUnfinished(
        _guard.Guard([this](std::vector<Purchase::PurchaseResult> open) {
            for (const Purchase::PurchaseResult& p : open)
                if (!_unfinished.Contains(p.orderId))
                    _unfinished.Add({p.orderId, p.productId, p.purchaseToken});
            // All() returns a copy, so an order removed while the loop runs does not disturb it.
            for (const UnfinishedOrders::Order& order : _unfinished.All())
                SendOrder(order);
        }));
}

// Sends are keyed by order id, so different orders can be under way together but one order is not
// sent twice at once.
void StoreManager::SendOrder(const UnfinishedOrders::Order& order) {
    // Still held (sent, or cut and waiting for the relogin): it ends by itself.
    if (_orders.Busy(order.orderId))
        return;
    auto request = std::make_shared<QKC2SGrantProduct>();
    request->islandId = HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    request->platform = DeviceHelper::Instance().getPlatformType();
    request->productId = order.productId;
    request->orderId = order.orderId;
    request->purchaseToken = order.purchaseToken;
    // The callback owns copies of both ids, because `order` may belong to a list that is gone when
    // the reply comes.
    _orders.Send(
        order.orderId, request,
        [this, productId = order.productId, orderId = order.orderId](
            const StateRequest::Result& result) { OnOrderEnded(productId, orderId, result); });
}

void StoreManager::OnOrderEnded(const std::string& productId, const std::string& orderId,
                                const StateRequest::Result& result) {
    // Succeeded and Refused both mean that the server answered, and the reply decides between them
    // in OnOrderRecorded. The last three outcomes leave the order stored.
    switch (result.outcome) {
        case StateRequest::Outcome::Succeeded:
        case StateRequest::Outcome::Refused:
            OnOrderRecorded(productId, orderId, result.reply);
            return;
        case StateRequest::Outcome::Busy:
            return;  // nothing went out; the send under way ends the order
        case StateRequest::Outcome::TimedOut:
        case StateRequest::Outcome::NotSent:
        case StateRequest::Outcome::Cut:
            OnOrderUnrecorded(productId, orderId);
            return;
    }
}

void StoreManager::OnOrderUnrecorded(const std::string& productId, const std::string& orderId) {
    Log::Error(kTag, "the server did not record the order of " + productId +
                         "; it is sent again at the next login or reconnect");
    // An order sent again in the background must not close the overlay of another purchase: with B
    // on screen, a time-out of A stops here.
    if (!_purchaseInProgress || orderId != _purchaseOrderId)
        return;
    EndPurchase();
    NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutErrorCode));
}

void StoreManager::OnOrderRecorded(const std::string& productId, const std::string& orderId,
                                   const NetManager::S2CPtr& reply) {
    // Worked out first, because EndPurchase clears the values it is read from.
    const bool current = _purchaseInProgress && orderId == _purchaseOrderId;
    // A missing reply is handled as a refusal with code -1.
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "the server refused the order of " + productId + ", code " +
                             std::to_string(reply ? reply->errorCode : -1));
        // Sent again it would be refused again; the platform keeps it open, so the player's
        // money is not taken for nothing.
        _unfinished.Remove(orderId);
        // A refused order that is not the one on screen is dropped without a notice to the player.
        if (!current)
            return;
        EndPurchase();
        NoticeController::Show("Notice",
                               reply ? reply->showErrorMsg() : NetErrorCode::getDescription(-1));
        QKContactNoticeController::CreateAndPopup("grant_refused", productId);
        return;
    }
    SettleOrder(orderId);
    if (!current || _grantedOrders.contains(orderId))
        return;
    // The grant follows as a push; the overlay does not wait for it for ever.
    _purchaseTimer = Timer::Delay(kGrantTimeout, [this, productId] {
        Log::Warning(
            kTag, "buyProduct(): no grant yet for " + productId + "; it is credited when it comes");
        // Only the waiting ends here. The order was settled before the timer started, and a later
        // grant is still credited, with no purchase current.
        EndPurchase();
    });
}

// Reached from both the acknowledgement and the grant, in either order. A grant may carry no order
// id, and then there is nothing to settle.
void StoreManager::SettleOrder(const std::string& orderId) {
    if (orderId.empty())
        return;
    _unfinished.Remove(orderId);
    // insert() reports true only for a new id, so the second of the two callers does not finish
    // the order with the platform again.
    if (_finishedOrders.insert(orderId).second)
        Purchase::Instance().FinishPurchase(orderId);
}

// While order A of product p is waiting, a grant naming order B is not current even if it is for
// p; a grant for p without an order id is.
bool StoreManager::IsCurrentPurchase(const QKS2CPurchaseGrant& message) const {
    if (!_purchaseInProgress)
        return false;
    // A grant that names its order ends only that order; one without names its product.
    if (!message.orderId.empty())
        return message.orderId == _purchaseOrderId;
    return message.productId == _purchaseProductId;
}

// Closes the purchase on screen and may be called when there is none. With `granted` true the
// caller's callback is dropped without being run.
void StoreManager::EndPurchase(bool granted) {
    _purchaseTimer.Cancel();
    if (!_purchaseInProgress)
        return;
    _purchaseInProgress = false;
    _purchaseProductId.clear();
    _purchaseOrderId.clear();
    NetUi::Current().HideNetWaiting();
    // Taken out after the state is cleared and before it runs, so a callback that calls
    // buyProduct() again finds no purchase waiting and its new callback is not overwritten.
    std::function<void()> ended = std::exchange(_purchaseEnded, nullptr);
    if (!granted && ended)
        ended();
}

// Returns false for an order already remembered. The set answers the lookup and the list keeps the
// age; both must hold the same ids. Without an id there is nothing to compare, so the grant counts
// as new.
bool StoreManager::RememberOrder(const std::string& orderId) {
    if (orderId.empty())
        return true;
    if (!_grantedOrders.insert(orderId).second)
        return false;
    _grantedOrderList.push_back(orderId);
    // Each call adds at most one id, so dropping the single oldest one is enough to return to the
    // limit.
    if (_grantedOrderList.size() > kRememberedOrders) {
        _grantedOrders.erase(_grantedOrderList.front());
        _grantedOrderList.pop_front();
    }
    return true;
}

void StoreManager::onPurchaseGranted(const std::shared_ptr<QKS2CPurchaseGrant>& message) {
    if (!message) {
        Log::Error(kTag, "onPurchaseGranted(): not a grant message");
        return;
    }
    // A grant tells that the server holds its order, also when its acknowledgement was lost.
    if (message->Succeed())
        SettleOrder(message->orderId);
    if (!message->orderId.empty() && _grantedOrders.contains(message->orderId)) {
        Log::Warning(kTag, "onPurchaseGranted(): order " + message->orderId +
                               " was granted already; not credited again");
        return;
    }
    // Decided before EndPurchase can clear the ids it compares.
    const bool current = IsCurrentPurchase(*message);
    Product* product = getProductById(message->productId);
    // A failed grant is not remembered, so a later successful one for the same order is still
    // credited.
    if (!message->Succeed()) {
        Log::Error(kTag, "onPurchaseGranted(): the grant of " + message->productId +
                             " failed, code " + std::to_string(message->errorCode));
        if (current) {
            EndPurchase();
            NoticeController::Show("Notice", message->showErrorMsg());
        }
        return;
    }
    RememberOrder(message->orderId);
    if (HProfileManager::HasInstance()) {
        HProfileManager::Instance().updateIapCount(message->iapCount);
        HProfileManager::Instance().updateIapTotal(message->iapTotal);
    }
    // A product that is not in the catalogue gets type None and takes the general reward path
    // below.
    const Product::SubStoreType type = product ? product->productType : Product::SubStoreType::None;
    const bool withEvents = message->activityList.has_value();
    auto passOn = [&message] {
        s2cProtoParam param;
        param.QKS2CProto = message;
        EventManager::Instance().TriggerEvent(EventManager::Keys::S2CProtoEvent, &param);
    };
    if (type == Product::SubStoreType::MultiTiers && withEvents &&
        MultiTiersPackActivity::isMultiTiersUIExist()) {
        // The open multi-tier screen gets the whole message and nothing is queued in showList;
        // without that screen or an activity list the general path presents the goods.
        passOn();
    } else if (type == Product::SubStoreType::BattlePass && withEvents &&
               battlePassGrantsPresented()) {
        passOn();
    } else if (type == Product::SubStoreType::DailyWheel) {
        // Only the success event is raised for the wheel; no reward popup is queued.
        RaisePurchase(EventManager::Keys::OnPurchaseSuccess, message->productId);
    } else {
        // Queued instead of shown directly, since a reward popup may already be open;
        // showRewardView takes them one by one.
        showList.push_back({message->productId, message->items, message->cardPackRewards});
        OnPurchaseAchievementPack(message->productId);
        showRewardView();
        if (ActivityManager::HasInstance()) {
            if (message->activityList)
                ActivityManager::Instance().updateActivitys(*message->activityList);
            if (message->activityConfig && !message->activityConfig->empty())
                ActivityManager::Instance().updateActivityConfig(*message->activityConfig);
        }
        updateActivityProducts(message->superSaleStore, message->multiTiersStore);
    }
    ReportGrant(*message, product);
    if (current)
        EndPurchase(true);
}

// A count, not a flag, so presenters may overlap: with two of them, releasing one leaves 1. The
// returned connection carries the matching decrement.
ScopedConnection StoreManager::PresentBattlePassGrants() {
    ++_battlePassPresenters;
    return ScopedConnection(_guard.Guard([this] { --_battlePassPresenters; }));
}

void StoreManager::ReportGrant(const QKS2CPurchaseGrant& message, const Product* product) const {
    if (!product)
        Log::Error(kTag, "product is null , id is : " + message.productId);
    // Without a catalogue entry the message's own price is reported, also in cents: 1999 becomes
    // 19.99.
    const int64_t cents = product ? product->price : message.price;
    const double dollars = static_cast<double>(cents) / 100.0;
    LogManager::logPurchaseEvent(dollars, message.productId, "product", message.orderId, 1, "USD");
    LogManager::OrderEvents events;
    if (ActivityManager::HasInstance()) {
        const ActivityManager& activities = ActivityManager::Instance();
        events = {activities.collectInfo(), activities.tournamentInfo()};
    }
    LogManager::logOrderPay("success", message.orderId, message.productId, dollars, "none", 0,
                            LogicSceneStack::Instance().getLogicScene(),
                            orderContext("order_param"), "none", events);
}

// Shows the oldest queued reward if no reward popup is open. Each one passes on `following`, which
// brings up the next until the list is empty.
void StoreManager::showRewardView() {
    if (showList.empty() || UIManager::Instance().ExistsUI<QKStoreRewardController>())
        return;
    // Taken off the list before its popup is made, so the next call starts with the reward after
    // it.
    RewardItem next = std::move(showList.front());
    showList.pop_front();
    auto following = [] {
        // Posted, not called directly, so the next popup is made outside the callback of the last
        // one. The manager may be gone by then, hence the check.
        Timer::Post(0, [] {
            if (HasInstance())
                Instance().showRewardView();
        });
    };
    if (QKStoreRewardController::createAndPopup(next.items, next.productId, following,
                                                next.rewards))
        return;
    // Without its popup the goods are still the player's: credited and announced directly.
    Log::Error(kTag, "showRewardView(): no reward popup; the goods of " + next.productId +
                         " are presented without it");
    RaisePurchase(EventManager::Keys::OnPurchaseSuccess, next.productId);
    // A copy for the callback, which may run after `next` has gone out of scope.
    const std::string productId = next.productId;
    EffectManager::Instance().showRewardAnim(
        next.items,
        [productId, following] {
            RaisePurchase(EventManager::Keys::OnPurchaseAnimOver, productId);
            following();
        },
        "purchase", next.rewards);
}

}  // namespace tolvaro
