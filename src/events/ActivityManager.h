#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ServiceHooks.h"
#include "core/Singleton.h"
#include "engine/Assets.h"
#include "engine/Timer.h"
#include "events/ActivityBase.h"
#include "events/ActivityParams.h"
#include "events/SectionRewardClaims.h"
#include "model/ActivityData.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/Reward.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CJoinActivity;

// Events by id in the order they became known; replacing the object under a known id keeps
// its place.
class ActivityMap {
  public:
    using Entry = std::pair<int32_t, std::shared_ptr<ActivityBase>>;

    ActivityBase* get(int32_t id) const;
    bool contains(int32_t id) const { return get(id) != nullptr; }
    // The object that was there before, if any.
    std::shared_ptr<ActivityBase> put(int32_t id, std::shared_ptr<ActivityBase> activity);
    std::shared_ptr<ActivityBase> remove(int32_t id);
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

  private:
    std::vector<Entry> _entries;
};

// The live events the client knows: built from the login reply's configurations and records,
// joined once island, client version and downloaded bundles allow, kept up to date with every
// record later replies carry, grown by events that open while the client runs and by event
// items, and asked by the rest of the game for "the open event of type N", "the events whose
// value changed" and "the events with a reward to show". The server decides all progress; the
// registry stores what it says and tells the screens through the event bus. Main thread only.
class ActivityManager : public Singleton<ActivityManager> {
  public:
    using Products = std::vector<std::shared_ptr<Product>>;
    // What the registry hands on to the store above it: the offers the future-event reply
    // names (unset, they are not kept), and the objects of the offer events, whose classes
    // live with the store (unset or null for a type, the type's row of the class table
    // decides).
    struct Services {
        std::function<void(const std::optional<Products>& superSaleStore,
                           const std::optional<Products>& multiTiersStore)>
            updateActivityProducts;
        std::function<std::shared_ptr<ActivityBase>(int32_t type)> makeOfferActivity;
        // The large events (battle pass, tournament, viking quest, voyage) live in their own
        // folders above the registry; null for a type that is not one of them.
        std::function<std::shared_ptr<ActivityBase>(int32_t type)> makeEventGameActivity;
        // The voyage's own entry into its scene, for a voyage ticket used after login.
        std::function<void()> enterVoyage;
        HookTable Hooks() const;
    };
    static Services& services();

    // Pauses of the bounded retries: a join that timed out is sent again after 5 s, 10 s,
    // 15 s, ... at most kJoinRetries times; the future-event and one-event queries after 1 s,
    // 2 s, 3 s, ... at most kQueryRetries times.
    static constexpr double kJoinRetrySeconds = 5;
    static constexpr int kJoinRetries = 5;
    static constexpr double kQueryRetrySeconds = 1;
    static constexpr int kQueryRetries = 5;
    static constexpr double kFutureCheckSeconds = 5;

    // Cancels the timers and requests, tells every event it goes, and forgets the registry.
    static void Release();

    // ---- set-up and merging ----
    void init(const std::vector<ActivityData>& records, const boost::json::object& config,
              const boost::json::object& itemConfig, bool reconnect);
    void createOneActivity(const boost::json::object& config);
    void updateActivitys(const std::vector<ActivityData>& records);
    void updateOneActivity(const std::optional<ActivityData>& record, bool needUpdateActivity);
    void updateActivityConfig(const boost::json::object& config);
    void updateFutureActivityConfig(const boost::json::object& config);
    // Joins every ready event (reached, version met, not joined, bundles there). Held event
    // items go with it by guid; a join that failed with items is tried with them again.
    void joinActivity(std::optional<std::vector<Item>> items = std::nullopt);
    void onJoinActivity(const QKS2CJoinActivity& reply);
    // Turns the player's held event items into events that start now and joins them.
    void itemJoinActivity(bool afterLogin);
    void requestFutureActivity();
    void refreshActivityById(int32_t activityId);
    // Creates and joins the future events whose window has begun (every 5 s).
    void refreshActivityJoin();

    // ---- queries ----
    ActivityBase* getActivity(int32_t activityId) const { return _activityMap.get(activityId); }
    const ActivityData* getActivityData(int32_t activityId) const;
    ActivityBase* getActivityByType(int32_t type) const;
    static bool isExclusiveActivity(int32_t type);
    ActivityBase* getCurrentCollectActivity() const;
    ActivityBase* getCurrentTournamentActivity() const;
    ActivityBase* getFinalReawrdActivity() const;
    std::vector<ActivityBase*> getValueChangedActivityList() const;
    std::vector<ActivityBase*> getRewardActivityList() const;
    bool useActivityReel() const;
    std::optional<std::string> getActivitySymbolSprite(const std::string& symbol) const;
    ActivityBase* getVoyageTreasureActivity();
    void clearVoyageActivity();
    // One of the goods is an event ticket whose event is a voyage treasure.
    bool grantsVoyageTreasure(const std::vector<Item>& items) const;
    ActivityMap& getActivityMap() { return _activityMap; }
    const ActivityMap& getActivityMap() const { return _activityMap; }
    const std::vector<ActivityData>& getActivityDatas() const { return _activityDatas; }
    const boost::json::object& getActivityConfig() const { return _activityConfig; }
    const boost::json::object& getFutureActivityConfig() const { return _futureActivityConfig; }

    const std::optional<Reward>& getLevelUpDownloadReward() const { return _levelUpReward; }
    void setLevelUpDownloadReward(std::optional<Reward> reward) {
        _levelUpReward = std::move(reward);
    }
    void clearLevelUpDownloadReward() { _levelUpReward.reset(); }

    // The value-change check of the slot and the check queues: shows the first event whose
    // value changed, then `next`; false (and nothing called) when no event has a gain.
    bool showNextValueChanged(std::function<void()> next);
    // The check queues' event steps, each ending in `next` once: every event whose value
    // changed shows it, every event with a reward due shows its popup (each event once per
    // run, so one that keeps its gain or reward cannot hold the queue), and the tournament
    // holding a final reward shows it.
    void checkValueChanged(std::function<void()> next);
    void checkSectionRewards(std::function<void()> next);
    void checkFinalReward(std::function<void()> next);

    // "{id}_{section}_{count}_{goal}" of the running collect event, and the same with the rank
    // for the running tournament, for the purchase analytics; empty when none runs.
    std::string collectInfo() const;
    std::string tournamentInfo() const;

    // ---- item-granted events ----
    const boost::json::object* getItemToActivityConfig(int32_t itemId) const;
    // "bannerName", else "activityName"; empty without a configuration.
    static std::string getItemToActivityBannerName(const boost::json::object* config);
    std::optional<std::string> getItemToActivitySprite(int32_t itemId,
                                                       const std::string& key) const;
    TemplatePtr getItemToActivityAnimPrefab(int32_t itemId) const;
    // The item's duration text ("2day", "3 hours"); empty without a configuration.
    std::string getItemToActivityDes(int32_t itemId) const;
    // "Extra/<banner lower case>_item.bdl"; empty for a banner that may not name a bundle.
    static std::string getItemToActivityBundlePath(const std::string& bannerName);

    bool showBattlePassProgressOnce = false;

    // The section claims of every event; they outlive the popups that ask.
    SectionRewardClaims& sectionClaims() { return _sectionClaims; }

    // The latest join is under way or may still be answered, for tests and diagnostics.
    bool joinPending() const { return _joins.Busy(_latestJoin); }

  private:
    friend class Singleton<ActivityManager>;
    ActivityManager();
    ~ActivityManager();

    struct JoinRequest {
        std::vector<int32_t> ids;
        std::optional<std::vector<Item>> items;
    };

    std::vector<int32_t> ReadyIds() const;
    void OnJoinEnd(const JoinRequest& request, const StateRequest::Result& result);
    // A join's answer, in time or after its time-out.
    void OnJoinReply(const JoinRequest& request, const NetManager::S2CPtr& reply);
    void OnFutureReply(const StateRequest::Result& result);
    void OnQueryReply(int32_t activityId, const StateRequest::Result& result);
    void Drop(int32_t activityId);
    std::vector<ActivityBase*> Ordered(const std::function<bool(const ActivityBase&)>& keep) const;

    ActivityMap _activityMap;
    std::vector<ActivityData> _activityDatas;
    boost::json::object _activityConfig;
    boost::json::object _itemToActivityAllCfg;
    // Held event items of a join that did not succeed; the next join carries them again.
    std::optional<std::vector<Item>> _unjoinedItems;
    std::weak_ptr<ActivityBase> voyageActivity;
    std::optional<Reward> _levelUpReward;
    boost::json::object _futureActivityConfig;
    TimerHandle _futureTimer;
    // Joins by the events they join; the queries by island and by event.
    StateRequest _joins;
    std::string _latestJoin;
    StateRequest _futureQueries;
    StateRequest _eventQueries;
    SectionRewardClaims _sectionClaims;
};

}  // namespace tolvaro
