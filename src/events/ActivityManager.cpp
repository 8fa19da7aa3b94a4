/*
 * Keeps the registry of events: their objects in _activityMap, the server's records in
 * _activityDatas and the configurations in _activityConfig, tied together by event id. Objects are
 * made by createOneActivity(), whether the configuration comes from the login, an update, a future
 * event that has opened or a ticket item. joinActivity() then asks the server, and
 * onJoinActivity() takes in the records and tells the rest of the client over the event bus. The
 * queries return raw pointers that the map owns, so they are for use at once. The check functions
 * near the end show events one after another and then call `next`.
 */
#include "events/ActivityManager.h"

#include <algorithm>
#include <utility>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/Util.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/TextBytes.h"
#include "events/ActivityFactory.h"
#include "events/ActivityType.h"
#include "net/LoginManager.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityManager";

// The clock that the starts and ends of future and ticket events are measured against.
int64_t ServerNow() {
    return LoginManager::Instance().getServerTime();
}

// Each configuration of a JSON object of configurations, with its "activityId"; entries that
// are not objects are logged and skipped.
void ForEachConfig(const boost::json::object& configs, std::string_view operation,
                   const std::function<void(int32_t id, const boost::json::object&)>& fn) {
    // The id comes from the entry's own "activityId"; the key serves the log only. `fn` must not
    // add to or erase from `configs`, which is being walked here.
    for (const auto& [key, value] : configs) {
        const boost::json::object* one = value.if_object();
        if (!one) {
            Log::Error(kTag, std::string(operation) + "(): entry " + std::string(key) +
                                 " is not an object");
            continue;
        }
        fn(json::Reader(*one, kTag).Int32("activityId"), *one);
    }
}

}  // namespace

// ---- life ----------------------------------------------------------------------------------

ActivityManager::ActivityManager() : _requests(*this) {
    // Tickets a reward run credited join their events once the run has been shown.
    _ticketsCredited =
        EventManager::Instance().AddListener(EventManager::Keys::EventTicketsCredited,
                                             [this](IEventParam*) { itemJoinActivity(false); });
}
ActivityManager::~ActivityManager() = default;

// The events are moved out of the map before their onDestroy() runs, so one that asks the registry
// meanwhile finds it empty and cannot disturb the loop. The singleton goes last, so it is still
// there for them.
void ActivityManager::Release() {
    if (!HasInstance())
        return;
    ActivityManager& self = Instance();
    // The timer's callback holds a bare `this`, so it must not outlive the instance.
    self._futureTimer.Cancel();
    ActivityMap old = std::move(self._activityMap);
    self._activityMap.clear();
    for (const auto& [id, activity] : old)
        if (activity)
            activity->onDestroy();
    Singleton<ActivityManager>::Release();
}

// The local pointer keeps the object alive through onDestroy(), after the map has let go of it.
// The record and the configuration stay; callers that want them gone erase them.
void ActivityManager::Drop(int32_t activityId) {
    std::shared_ptr<ActivityBase> old = _activityMap.remove(activityId);
    if (old)
        old->onDestroy();
}

// ---- set-up and merging --------------------------------------------------------------------

void ActivityManager::init(const std::vector<ActivityData>& records,
                           const boost::json::object& config, const boost::json::object& itemConfig,
                           bool reconnect) {
    // What an event takes across a reconnect. The objects are all built anew, so these values are
    // read from the old ones before the map is emptied.
    struct Carried {
        int32_t changedValue = 0;
        int32_t collectRewardIndex = 0;
    };
    std::vector<std::pair<int32_t, Carried>> carried;
    if (reconnect) {
        for (const auto& [id, activity] : _activityMap) {
            if (!activity)
                continue;
            Carried c{activity->getChangedValue(), activity->getCollectRewardIndex()};
            if (c.changedValue != 0 || c.collectRewardIndex != 0)
                carried.emplace_back(id, c);
        }
    }
    // The records must be in place before any object is made, since createOneActivity() looks up
    // the event's record there.
    _activityDatas = records;
    ActivityMap old = std::move(_activityMap);
    _activityMap.clear();
    voyageActivity.reset();
    for (const auto& [id, activity] : old)
        if (activity)
            activity->onDestroy();
    _activityConfig = config;
    _itemToActivityAllCfg = itemConfig;
    for (const auto& [key, value] : _activityConfig) {
        if (const boost::json::object* one = value.if_object())
            createOneActivity(*one);
        else
            Log::Error(kTag, "init(): the configuration of event " + std::string(key) +
                                 " is not an object");
    }
    // An event the new configuration no longer names loses its carried values. A value of 0 was
    // never worth carrying, so it is not written back either.
    for (const auto& [id, values] : carried) {
        ActivityBase* activity = _activityMap.get(id);
        if (!activity)
            continue;
        if (values.changedValue != 0)
            activity->reloginSetChangeValue(values.changedValue);
        if (values.collectRewardIndex != 0)
            activity->reloginSetCollectRewardIndex(values.collectRewardIndex);
    }
    // A pass of its own, so that each event handles the reconnect with all events rebuilt and the
    // carried values back in place.
    if (reconnect)
        for (const auto& [id, activity] : _activityMap)
            if (activity)
                activity->handleReLogin();
    Log::Info(kTag, "init(): " + std::to_string(_activityMap.size()) + " events, " +
                        std::to_string(_activityDatas.size()) + " records" +
                        (reconnect ? ", after a reconnect" : ""));
}

void ActivityManager::createOneActivity(const boost::json::object& config) {
    json::Reader r(config, kTag);
    const int32_t type = r.Int32("activityType");
    const int32_t id = r.Int32("activityId");
    std::shared_ptr<ActivityBase> activity = CreateActivityOfType(type);
    // An object already held under this id is replaced, and told so only after the new one is in
    // the map.
    if (std::shared_ptr<ActivityBase> old = _activityMap.put(id, activity)) {
        // The cached voyage is a weak pointer and would still lead to the replaced object while
        // someone else holds it, so it is cleared here.
        if (voyageActivity.lock() == old)
            voyageActivity.reset();
        old->onDestroy();
    }
    // The configuration goes in first, the record second, the same order as in onJoinActivity().
    // An event without a record yet waits for the join reply.
    activity->onInit(config);
    if (const ActivityData* record = getActivityData(id))
        activity->setActivityData(*record);
}

void ActivityManager::updateActivitys(const std::vector<ActivityData>& records) {
    for (const ActivityData& record : records)
        updateOneActivity(record, true);
}

// The stored record is always replaced; `needUpdateActivity` decides only whether the object hears
// of it. onJoinActivity() passes false because it hands the record over itself with
// setActivityData().
void ActivityManager::updateOneActivity(const std::optional<ActivityData>& record,
                                        bool needUpdateActivity) {
    if (!record)
        return;
    for (ActivityData& stored : _activityDatas) {
        if (stored.activityId != record->activityId)
            continue;
        stored = *record;
        if (needUpdateActivity)
            if (ActivityBase* activity = _activityMap.get(record->activityId))
                activity->updateActivityData(*record);
        return;
    }
    // A record of an event not joined yet is only kept: joining goes through the join reply.
    _activityDatas.push_back(*record);
}

void ActivityManager::updateActivityConfig(const boost::json::object& config) {
    ForEachConfig(config, "updateActivityConfig",
                  [this](int32_t id, const boost::json::object& one) {
                      // The stored configuration is overwritten in any case, but an event that
                      // already has an object is left as it is and does not get onInit() again.
                      _activityConfig[std::to_string(id)] = one;
                      if (!_activityMap.contains(id))
                          createOneActivity(one);
                  });
}

void ActivityManager::updateFutureActivityConfig(const boost::json::object& config) {
    if (config.empty())
        return;
    ForEachConfig(config, "updateFutureActivityConfig",
                  [this](int32_t id, const boost::json::object& one) {
                      _futureActivityConfig[std::to_string(id)] = one;
                  });
    // One timer serves all future events, so a second batch joins the checks already running. It
    // goes on when the list has run empty; refreshActivityJoin() then returns at once.
    if (!_futureTimer.IsActive())
        _futureTimer = Timer::Repeat(kFutureCheckSeconds, [this] { refreshActivityJoin(); });
}

void ActivityManager::refreshActivityJoin() {
    if (_futureActivityConfig.empty())
        return;
    const int64_t now = ServerNow();
    // One shift for the whole check, drawn anew each time, that narrows the event's time at both
    // ends. With m = 4, an event from 1000 to 2000 opens when the clock is above 1004 and below
    // 1996. A start of 0 or less never counts as begun, nor does an end of 0 count as running.
    const int64_t m = Util::getRandomNum(1, 6);
    std::vector<std::string> created;
    for (const auto& [key, value] : _futureActivityConfig) {
        const boost::json::object* one = value.if_object();
        if (!one)
            continue;
        json::Reader r(*one, kTag);
        const int64_t start = r.Int("startTime");
        const int64_t end = r.Int("endTime");
        // A negative end is a permanent event: it opens at its start and never closes.
        const bool begun = start + m > m && start + m < now;
        const bool running = end < 0 || (end - m > m && now < end - m);
        if (!begun || !running)
            continue;
        // Copied to the live configurations first, because the future entry is erased below.
        _activityConfig[key] = *one;
        createOneActivity(*one);
        created.emplace_back(key);
    }
    if (created.empty())
        return;
    // Erasing waits until the walk is over, since taking entries out during it would upset the
    // iteration. Entries that did not open stay for the next check.
    for (const std::string& key : created)
        _futureActivityConfig.erase(key);
    Log::Info(kTag,
              "refreshActivityJoin(): " + std::to_string(created.size()) + " future events opened");
    // Listeners learn of the new objects before the join request for them goes out.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
    joinActivity();
}

void ActivityManager::onJoinActivity(const QKS2CJoinActivity& reply) {
    // Configurations come before records, so setActivityData() below meets an event already set up
    // with the newest configuration. For an id without an object the configuration is only stored.
    if (reply.activityConfig) {
        for (const auto& [key, value] : *reply.activityConfig) {
            const boost::json::object* one = value.if_object();
            if (!one)
                continue;
            _activityConfig[key] = *one;
            const int32_t id = json::Reader(*one, kTag).Int32("activityId");
            if (ActivityBase* activity = _activityMap.get(id))
                activity->onInit(*one);
        }
    }
    joinActivityParam joined;
    bool collect = false;
    int32_t mania = 0, coinBoom = 0;
    bool reel = false;
    for (const ActivityData& record : reply.activityData) {
        updateOneActivity(record, false);
        if (ActivityBase* activity = _activityMap.get(record.activityId)) {
            // onJoinActivity() of the event runs after its record is set, so it can rely on the
            // data being there.
            activity->setActivityData(record);
            activity->onJoinActivity();
            reel = reel || activity->useActivityReel();
        }
        // The id is listed even when no object exists for it, so a listener must be ready for
        // getting null from the registry.
        joined.activityIdList.push_back(record.activityId);
        if (ActivityType::isCollectActivity(record.activityType))
            collect = true;
        // One id is kept for each of these two types; with several in one reply the last one
        // counts. 0 stands for none, which the tests further down rely on.
        if (record.activityType == ActivityType::ISLAND_MANIA)
            mania = record.activityId;
        if (record.activityType == ActivityType::COIN_BOOM)
            coinBoom = record.activityId;
    }
    // Once their records are set, the slot rebuilds its event-symbol pool for the joined events
    // that ride on its reels.
    EventManager& bus = EventManager::Instance();
    if (reel)
        bus.TriggerEvent(EventManager::Keys::OnActivityReelJoined);
    Log::Info(kTag,
              "onJoinActivity(): joined " + text::CommaJoined<int32_t>(joined.activityIdList));
    // The parameter lives on this function's stack, so a listener may use it only during the call
    // and must copy what it wants to keep.
    bus.TriggerEvent(EventManager::Keys::JoinActivity, &joined);
    // One refresh goes out however many collect events the reply holds.
    if (collect) {
        refrshActivityParam refresh;
        refresh.fromLogin = true;
        bus.TriggerEvent(EventManager::Keys::CollectActivityRefresh, &refresh);
    }
    if (mania > 0) {
        ActivityIdParam start;
        start.activityId = mania;
        start.activityType = ActivityType::ISLAND_MANIA;
        bus.TriggerEvent(EventManager::Keys::ActivityStart, &start);
    }
    if (coinBoom > 0) {
        ActivityIdParam start;
        start.activityId = coinBoom;
        start.activityType = ActivityType::COIN_BOOM;
        bus.TriggerEvent(EventManager::Keys::ActivityStart, &start);
    }
}

void ActivityManager::itemJoinActivity(bool afterLogin) {
    if (!HProfileManager::HasInstance())
        return;
    const auto* held = HProfileManager::Instance().getItemToActivitys();
    if (!held || !*held || (*held)->empty())
        return;
    // A copy, so the loop and the join request do not depend on the profile's list staying
    // unchanged.
    const std::vector<Item> items = **held;
    const int64_t now = ServerNow();
    std::vector<Item> joined;
    bool voyage = false;
    for (const Item& item : items) {
        const boost::json::object* config = getItemToActivityConfig(item.itemId);
        if (!config)
            continue;
        // A ticket's configuration holds times counted from its use. With the clock at 1000000, a
        // start of 0 and an end of 3600 become 1000000 and 1003600. The sums go into a clone, so
        // the next ticket of the kind starts again from the untouched offsets.
        boost::json::object clone = *config;
        json::Reader r(*config, kTag);
        clone["startTime"] = r.Int("startTime") + now;
        clone["endTime"] = r.Int("endTime") + now;
        // The item id is taken as the event id. createOneActivity() files the object under the
        // configuration's "activityId", so the two have to be equal for the clean-up below to find
        // the earlier event.
        const int32_t id = item.itemId;
        // The earlier event's record must go with its object, or createOneActivity() would give
        // the old progress to the new event.
        if (_activityMap.contains(id)) {
            Drop(id);
            auto it = std::find_if(_activityDatas.begin(), _activityDatas.end(),
                                   [id](const ActivityData& d) { return d.activityId == id; });
            if (it != _activityDatas.end())
                _activityDatas.erase(it);
        }
        _activityConfig[std::to_string(id)] = clone;
        createOneActivity(clone);
        joined.push_back(item);
        if (r.Int32("activityType") == ActivityType::VoyageTreasure)
            voyage = true;
    }
    if (joined.empty())
        return;
    Log::Info(kTag, "itemJoinActivity(): " + std::to_string(joined.size()) +
                        " event items turned into events");
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
    joinActivity(joined);
    // A voyage ticket used at the end of the login checks takes the player on the voyage.
    if (afterLogin && voyage) {
        if (services().enterVoyage)
            services().enterVoyage();
        else
            Log::Warning(kTag, "itemJoinActivity(): the voyage has no entry yet");
    }
}

// The hooks live outside the instance, so they survive Release() and need setting only once.
ActivityManager::Services& ActivityManager::services() {
    static Services s;
    return s;
}

HookTable ActivityManager::Services::Hooks() const {
    return HookTable::Of("ActivityManager", *this).Add("enterVoyage", enterVoyage);
}

void ActivityManager::joinActivity(std::optional<std::vector<Item>> items) {
    _requests.join(std::move(items));
}

void ActivityManager::requestFutureActivity() {
    _requests.requestFuture();
}

void ActivityManager::refreshActivityById(int32_t activityId) {
    _requests.refreshById(activityId);
}

// ---- queries -------------------------------------------------------------------------------

const ActivityData* ActivityManager::getActivityData(int32_t activityId) const {
    // The pointer leads into the vector: adding or erasing a record can make it invalid, so do not
    // keep it across updateOneActivity().
    for (const ActivityData& d : _activityDatas)
        if (d.activityId == activityId)
            return &d;
    return nullptr;
}

// Among open events of the type, one granted by an item beats a scheduled one, and of several
// granted ones the latest start wins. With a scheduled event and tickets that started at 100 and
// 200, the choice is the one from 200. Among scheduled events the first in the map's order stays.
ActivityBase* ActivityManager::getActivityByType(int32_t type) const {
    ActivityBase* choice = nullptr;
    for (const auto& [id, activity] : _activityMap) {
        if (!activity || activity->getActivityType() != type || !activity->isOpen())
            continue;
        if (!choice) {
            choice = activity.get();
            continue;
        }
        if (activity->isItemToActivity() &&
            (!choice->isItemToActivity() || activity->getStartTime() > choice->getStartTime()))
            choice = activity.get();
    }
    return choice;
}

// The range test leans on the numeric order of the type constants: a type numbered between the two
// ends becomes exclusive as well.
bool ActivityManager::isExclusiveActivity(int32_t type) {
    return (type >= ActivityType::CARDS_BOOM && type <= ActivityType::LUCKY_BUBBLE) ||
           type == ActivityType::ISLAND_MANIA || type == ActivityType::COIN_BOOM;
}

// Here the earliest start wins, the other way round from the ticket rule in getActivityByType();
// on a tie the first one met stays.
ActivityBase* ActivityManager::getCurrentCollectActivity() const {
    ActivityBase* choice = nullptr;
    for (const auto& [id, activity] : _activityMap) {
        if (!activity || !ActivityType::isCollectActivity(activity->getActivityType()) ||
            !activity->isOpen())
            continue;
        if (!choice || activity->getStartTime() < choice->getStartTime())
            choice = activity.get();
    }
    return choice;
}

ActivityBase* ActivityManager::getCurrentTournamentActivity() const {
    for (const auto& [id, activity] : _activityMap)
        if (activity && activity->getActivityType() == ActivityType::TOURNAMENT &&
            activity->isOpen())
            return activity.get();
    return nullptr;
}

// isOpen() is not asked, so a tournament that has ended can still be found for its reward. One
// without a record is passed over.
ActivityBase* ActivityManager::getFinalReawrdActivity() const {
    for (const auto& [id, activity] : _activityMap) {
        if (!activity || activity->getActivityType() != ActivityType::TOURNAMENT)
            continue;
        const auto& record = activity->getActivityData();
        if (record && record->awardClaimStatus == 1)
            return activity.get();
    }
    return nullptr;
}

std::vector<ActivityBase*> ActivityManager::Ordered(
    const std::function<bool(const ActivityBase&)>& keep) const {
    std::vector<ActivityBase*> list;
    for (const auto& [id, activity] : _activityMap)
        if (activity && keep(*activity))
            list.push_back(activity.get());
    // Lower types come first, and within a type the higher id. Events as type/id 12/7, 3/5 and 3/9
    // come out as 3/9, 3/5, 12/7.
    std::stable_sort(list.begin(), list.end(), [](const ActivityBase* a, const ActivityBase* b) {
        if (a->getActivityType() != b->getActivityType())
            return a->getActivityType() < b->getActivityType();
        return a->getActivityId() > b->getActivityId();
    });
    return list;
}

std::vector<ActivityBase*> ActivityManager::getValueChangedActivityList() const {
    return Ordered([](const ActivityBase& a) { return a.isOpen() && a.getChangedValue() > 0; });
}

// Unlike the list of changed values this one has no isOpen() test; hasSectionReward() alone
// decides.
std::vector<ActivityBase*> ActivityManager::getRewardActivityList() const {
    return Ordered([](const ActivityBase& a) { return a.hasSectionReward(); });
}

bool ActivityManager::useActivityReel() const {
    for (const auto& [id, activity] : _activityMap)
        if (activity && activity->isOpen() && activity->useActivityReel())
            return true;
    return false;
}

std::optional<std::string> ActivityManager::getActivitySymbolSprite(
    const std::string& symbol) const {
    // The first open event that uses the reels answers alone, whatever it returns for the symbol;
    // later ones are not asked.
    for (const auto& [id, activity] : _activityMap)
        if (activity && activity->useActivityReel() && activity->isOpen())
            return activity->getSpriteByName(symbol);
    return std::nullopt;
}

// The cache is weak, so it does not keep a dropped voyage alive; once it has expired the map is
// searched again. The event need not be open.
ActivityBase* ActivityManager::getVoyageTreasureActivity() {
    if (auto cached = voyageActivity.lock())
        return cached.get();
    for (const auto& [id, activity] : _activityMap) {
        if (activity && activity->getActivityType() == ActivityType::VoyageTreasure) {
            voyageActivity = activity;
            return activity.get();
        }
    }
    return nullptr;
}

// Only the configurations are read, so this can be asked before any of the items has been turned
// into an event.
bool ActivityManager::grantsVoyageTreasure(const std::vector<Item>& items) const {
    for (const Item& item : items) {
        if (item.itemType != ItemType::ItemToActivity)
            continue;
        const boost::json::object* config = getItemToActivityConfig(item.itemId);
        if (config &&
            json::Reader(*config, kTag).Int32("activityType") == ActivityType::VoyageTreasure)
            return true;
    }
    return false;
}

// Acts on the cached voyage only and does nothing while the cache is empty. The local pointer
// keeps the object valid through Drop(). Configuration and record go too, so an event made later
// under the same id starts without the old progress.
void ActivityManager::clearVoyageActivity() {
    std::shared_ptr<ActivityBase> voyage = voyageActivity.lock();
    voyageActivity.reset();
    if (!voyage || voyage->getActivityId() <= 0)
        return;
    const int32_t id = voyage->getActivityId();
    Drop(id);
    _activityConfig.erase(std::to_string(id));
    std::erase_if(_activityDatas, [id](const ActivityData& d) { return d.activityId == id; });
}

// Shows just the first event of the list. On false `next` has not been called and the caller must
// go on by itself; on true it has been handed to the event.
bool ActivityManager::showNextValueChanged(std::function<void()> next) {
    std::vector<ActivityBase*> changed = getValueChangedActivityList();
    if (changed.empty())
        return false;
    changed.front()->showValueChanged(std::move(next));
    return true;
}

namespace {

// Shows the first event of `list()` not shown yet in this run, then looks again; `next` once
// the list holds no other.
void ShowEach(const char* check, std::function<std::vector<ActivityBase*>()> list,
              std::function<void(ActivityBase&, std::function<void()>)> show,
              std::function<void()> next, std::shared_ptr<std::vector<int32_t>> shown) {
    // A step can end after the registry has been released; the chain then skips to `next` so that
    // whoever waits for it is not left hanging.
    if (!ActivityManager::HasInstance()) {
        if (next)
            next();
        return;
    }
    // The list is fetched anew at each step, as a show can change it. From 9 and 5, event 9 shows
    // first, the next round skips it and shows 5, and the round after that calls `next`.
    for (ActivityBase* activity : list()) {
        // Ids are remembered, not pointers, since an object may be rebuilt between two steps.
        const int32_t id = activity->getActivityId();
        if (std::find(shown->begin(), shown->end(), id) != shown->end())
            continue;
        // Noted before it shows, so an event that stays in the list afterwards is not shown again
        // and the chain comes to an end.
        shown->push_back(id);
        Log::Info(kTag, std::string(check) + "(): event " + std::to_string(id) + " shows");
        // The callback must act once: a second run would walk the list beside the first and call
        // `next` twice.
        show(*activity, CallOnce([check, list, show, next, shown] {
            ShowEach(check, list, show, next, shown);
        }));
        return;
    }
    Log::Info(kTag, std::string(check) + "(): " + std::to_string(shown->size()) +
                        " events shown; the checks go on");
    if (next)
        next();
}

}  // namespace

// Each call starts with an empty list of shown ids, so an event can show again in a later check.
void ActivityManager::checkValueChanged(std::function<void()> next) {
    ShowEach(
        "checkValueChanged",
        [] { return ActivityManager::Instance().getValueChangedActivityList(); },
        [](ActivityBase& a, std::function<void()> again) { a.showValueChanged(again); },
        std::move(next), std::make_shared<std::vector<int32_t>>());
}

void ActivityManager::checkSectionRewards(std::function<void()> next) {
    ShowEach(
        "checkSectionRewards", [] { return ActivityManager::Instance().getRewardActivityList(); },
        [](ActivityBase& a, std::function<void()> again) {
            // The popup's bool is dropped: the chain goes on whichever way it ended.
            a.showRewardPopup([again](bool) { again(); });
        },
        std::move(next), std::make_shared<std::vector<int32_t>>());
}

// Handles a single tournament and does not look again afterwards. `next` is passed to the event,
// or called at once when there is no reward.
void ActivityManager::checkFinalReward(std::function<void()> next) {
    if (ActivityBase* tournament = getFinalReawrdActivity()) {
        Log::Info(kTag, "checkFinalReward(): event " + std::to_string(tournament->getActivityId()) +
                            " holds a final reward");
        tournament->showFinalReward(CallOnce(std::move(next)));
        return;
    }
    Log::Info(kTag, "checkFinalReward(): no event holds a final reward");
    if (next)
        next();
}

// Joins id, reward index, count and maximum with underscores: event 501 at index 2 with 30 of 100
// gives "501_2_30_100". Empty when no collect event is open or the open one has no record yet.
std::string ActivityManager::collectInfo() const {
    const ActivityBase* collect = getCurrentCollectActivity();
    if (!collect || !collect->getActivityData())
        return {};
    const ActivityData& d = *collect->getActivityData();
    return std::to_string(d.activityId) + "_" + std::to_string(d.collectRewardIndex) + "_" +
           std::to_string(d.collectCount) + "_" + std::to_string(d.collectMax);
}

// The same layout as collectInfo() with the rank as a fifth part.
std::string ActivityManager::tournamentInfo() const {
    const ActivityBase* tournament = getCurrentTournamentActivity();
    if (!tournament || !tournament->getActivityData())
        return {};
    const ActivityData& d = *tournament->getActivityData();
    return std::to_string(d.activityId) + "_" + std::to_string(d.collectRewardIndex) + "_" +
           std::to_string(d.collectCount) + "_" + std::to_string(d.collectMax) + "_" +
           std::to_string(d.activityRank);
}

// ---- item-granted events -------------------------------------------------------------------

const boost::json::object* ActivityManager::getItemToActivityConfig(int32_t itemId) const {
    // Null for an item without an entry and for an entry that is not an object alike. The pointer
    // leads into the stored table, which init() replaces.
    if (_itemToActivityAllCfg.empty())
        return nullptr;
    const boost::json::value* config = _itemToActivityAllCfg.if_contains(std::to_string(itemId));
    return config ? config->if_object() : nullptr;
}

}  // namespace tolvaro
