#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "core/Singleton.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "events/ActivityBase.h"
#include "events/ActivityMap.h"
#include "events/ActivityParams.h"
#include "events/ActivityRequests.h"
#include "events/SectionRewardClaims.h"
#include "model/ActivityData.h"
#include "model/Item.h"
#include "model/Reward.h"

namespace tolvaro {

class QKS2CJoinActivity;

// The live events the client knows: built from the login reply's configurations and records,
// joined once island, client version and downloaded bundles allow, kept up to date with every
// record later replies carry, grown by events that open while the client runs and by event
// items, and asked by the rest of the game for "the open event of type N", "the events whose
// value changed" and "the events with a reward to show". The server decides all progress; the
// registry stores what it says and tells the screens through the event bus. Main thread only.
class ActivityManager : public Singleton<ActivityManager> {
  public:
    // The voyage's own entry into its scene (the voyage lives in its own folder above the
    // registry), for a voyage ticket used after login. Which class each event type gets is
    // registered by type with the factory (events/ActivityFactory.h).
    struct Services {
        // Climbs: the voyage (voyage/) uses events/.
        std::function<void()> enterVoyage;
        HookTable Hooks() const;
    };
    static Services& services();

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
    // The requests go through ActivityRequests (events/ActivityRequests.h), which hands the
    // replies back here.
    void joinActivity(std::optional<std::vector<Item>> items = std::nullopt);
    void onJoinActivity(const QKS2CJoinActivity& reply);
    // Turns the player's held event items into events that start now and joins them; also
    // when a reward run that credited some has been shown ("EventTicketsCredited").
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
    // How such an event shows itself is read from this configuration (events/ItemEventArt.h).

    bool showBattlePassProgressOnce = false;

    // The section claims of every event; they outlive the popups that ask.
    SectionRewardClaims& sectionClaims() { return _sectionClaims; }

    // The latest join is under way or may still be answered, for tests and diagnostics.
    bool joinPending() const { return _requests.joinPending(); }

  private:
    friend class Singleton<ActivityManager>;
    ActivityManager();
    ~ActivityManager();

    void Drop(int32_t activityId);
    std::vector<ActivityBase*> Ordered(const std::function<bool(const ActivityBase&)>& keep) const;

    ActivityMap _activityMap;
    std::vector<ActivityData> _activityDatas;
    boost::json::object _activityConfig;
    boost::json::object _itemToActivityAllCfg;
    std::weak_ptr<ActivityBase> voyageActivity;
    std::optional<Reward> _levelUpReward;
    boost::json::object _futureActivityConfig;
    TimerHandle _futureTimer;
    ActivityRequests _requests;
    SectionRewardClaims _sectionClaims;
    ScopedConnection _ticketsCredited;
};

}  // namespace tolvaro
