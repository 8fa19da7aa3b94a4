/*
 * Sends the registry's three kinds of request and feeds the answers back into it. Each request has
 * a key made of what it asks for, and a key that is still busy stops a second send. A join gathers
 * the ready ids, carries event items along, and on success first removes those items from the
 * profile and then passes the reply to the registry; on failure the items are kept for a later
 * join. The two queries pass on what a good reply holds and otherwise change nothing.
 */
#include "events/ActivityRequests.h"

#include <utility>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "model/StoreEventParams.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityManager";
constexpr double kJoinTimeout = 10;
constexpr double kQueryTimeout = 30;

// A join that is not answered goes again after a growing pause, a bounded number of times;
// an answer after the last time-out still joins.
RequestRules JoinRules() {
    RequestRules rules;
    rules.timeoutSec = kJoinTimeout;
    // The first send plus five retries gives six tries.
    rules.tries = 1 + ActivityRequests::kJoinRetries;
    rules.backoffSec = ActivityRequests::kJoinRetrySeconds;
    return rules;
}

// The queries only read: asked again the same way, and once given up they may be asked anew.
RequestRules QueryRules() {
    RequestRules rules;
    rules.timeoutSec = kQueryTimeout;
    rules.tries = 1 + ActivityRequests::kQueryRetries;
    rules.backoffSec = ActivityRequests::kQueryRetrySeconds;
    // No late window here, unlike the joins, whose late answers are still handled by OnJoinReply.
    rules.lateWindowSec = 0;
    return rules;
}

}  // namespace

ActivityRequests::ActivityRequests(ActivityManager& registry)
    : _registry(registry),
      _joins("QKS2CJoinActivity", JoinRules()),
      _futureQueries("QKS2CGetFutureOpenActivity", QueryRules()),
      _eventQueries("QKS2CQueryActivityInfo", QueryRules()) {}

std::vector<int32_t> ActivityRequests::ReadyIds() const {
    std::vector<int32_t> ids;
    for (const auto& [id, activity] : _registry.getActivityMap()) {
        // A record in the registry marks an event as already joined, so it is left out together
        // with those whose island, version or bundles do not allow it yet.
        if (!activity || !activity->reachIsland() || !activity->isMeetVersion() ||
            _registry.getActivityData(id) || !activity->isResExist())
            continue;
        ids.push_back(id);
    }
    return ids;
}

void ActivityRequests::join(std::optional<std::vector<Item>> items) {
    // Items given by the caller win; the kept ones step in when the caller brings none, and an
    // empty list counts as none.
    if ((!items || items->empty()) && _unjoinedItems)
        items = _unjoinedItems;
    std::vector<int32_t> ids = ReadyIds();
    if (ids.empty())
        return;
    // The ids joined in registry order are the key: the same ready events asked for twice are one
    // request, while a set that has gained an event has another key and is not held back by the
    // first.
    const std::string key = text::CommaJoined<int32_t>(ids);
    if (_joins.Busy(key))
        return;
    JoinRequest request{std::move(ids), std::move(items)};
    auto message = std::make_shared<QKC2SJoinActivity>();
    message->activityIds = request.ids;
    if (request.items && !request.items->empty())
        message->activityItemList = request.items;
    Log::Info(kTag, "joinActivity(): events " + key);
    _latestJoin = key;
    // The request is copied into both callbacks because the answer comes back after this call's
    // locals are gone, and its items are then needed to remove or keep them. The second callback
    // takes a reply that arrives after the time-out.
    _joins.Send(
        key, message,
        [this, request](const StateRequest::Result& result) { OnJoinEnd(request, result); },
        [this, request](const NetManager::S2CPtr& reply) { OnJoinReply(request, reply); });
}

void ActivityRequests::OnJoinEnd(const JoinRequest& request, const StateRequest::Result& result) {
    // Any reply, a refusal included, is judged in OnJoinReply; below here nothing came back, so
    // the items are kept.
    if (result.reply) {
        OnJoinReply(request, result.reply);
        return;
    }
    Log::Error(kTag, "joinActivity(): events " + text::CommaJoined<int32_t>(request.ids) +
                         " got no answer (" + ToString(result.outcome) +
                         "); the next join tries again");
    if (request.items && !request.items->empty())
        _unjoinedItems = request.items;
}

void ActivityRequests::OnJoinReply(const JoinRequest& request, const NetManager::S2CPtr& reply) {
    // A null reply or one of another class makes the cast null and counts as refused; the log then
    // shows -1 when there was no reply at all.
    auto join = std::dynamic_pointer_cast<QKS2CJoinActivity>(reply);
    if (!join || !join->Succeed()) {
        Log::Error(kTag, "joinActivity(): events " + text::CommaJoined<int32_t>(request.ids) +
                             " refused, error " + std::to_string(reply ? reply->errorCode : -1));
        // The held items stay with the player for the next join.
        if (request.items && !request.items->empty())
            _unjoinedItems = request.items;
        return;
    }
    // The items are spent, so they leave the profile and the kept list before the registry handles
    // the reply; a join started from there would otherwise pick up the kept ones again.
    if (request.items && HProfileManager::HasInstance())
        for (const Item& item : *request.items)
            HProfileManager::Instance().removeItemToActivity(item.itemId, item.guid);
    _unjoinedItems.reset();
    _registry.onJoinActivity(*join);
}

void ActivityRequests::requestFuture() {
    // Without a profile the island counts as 0, and no query goes out for it.
    const int32_t island =
        HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    const std::string key = std::to_string(island);
    if (island <= 0 || _futureQueries.Busy(key))
        return;
    auto message = std::make_shared<QKC2SGetFutureOpenActivity>();
    message->islandId = island;
    _futureQueries.Send(key, message,
                        [this](const StateRequest::Result& result) { OnFutureReply(result); });
}

void ActivityRequests::OnFutureReply(const StateRequest::Result& result) {
    auto future = result.As<QKS2CGetFutureOpenActivity>();
    if (!result.Succeeded() || !future) {
        // Silence is logged here; a refusal, which does carry a reply, just ends the query.
        if (!result.reply)
            Log::Error(kTag, std::string("requestFutureActivity(): no answer (") +
                                 ToString(result.outcome) + "), given up");
        return;
    }
    // The offers go out even when the reply names no future events. They are a local object, so
    // the pointer is good only until this function returns.
    ActivityProductsEventParam offers;
    offers.superSaleStore = future->superSaleStore;
    offers.multiTiersStore = future->multiTiersStore;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnActivityProducts, &offers);
    if (future->futureActivityConfig && !future->futureActivityConfig->empty())
        _registry.updateFutureActivityConfig(*future->futureActivityConfig);
}

void ActivityRequests::refreshById(int32_t activityId) {
    const std::string key = std::to_string(activityId);
    if (_eventQueries.Busy(key))
        return;
    auto message = std::make_shared<QKC2SQueryActivityInfo>();
    message->activityId = activityId;
    _eventQueries.Send(key, message, [this, activityId](const StateRequest::Result& result) {
        OnQueryReply(activityId, result);
    });
}

void ActivityRequests::OnQueryReply(int32_t activityId, const StateRequest::Result& result) {
    auto info = result.As<QKS2CQueryActivityInfo>();
    if (!result.Succeeded() || !info || !info->activityData) {
        if (!result.reply)
            Log::Error(kTag, "refreshActivityById(): event " + std::to_string(activityId) +
                                 " got no answer (" + ToString(result.outcome) + "), given up");
        return;
    }
    // The registry gets the record before the refresh event goes out, so a listener that asks it
    // is not ahead of the update.
    _registry.updateOneActivity(info->activityData, true);
    if (ActivityType::isCollectActivity(info->activityData->activityType))
        EventManager::Instance().TriggerEvent(EventManager::Keys::CollectActivityRefresh);
}

}  // namespace tolvaro
