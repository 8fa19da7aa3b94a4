#pragma once

#include <array>
#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battlepass/BattlePassQuest.h"
#include "engine/ScopedConnection.h"
#include "events/ActivityBase.h"
#include "events/RewardBundlePaths.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "net/StateRequest.h"

namespace tolvaro {

class IEventParam;
class QKC2S;
class QKS2CClaimPassBonusBank;
class QKS2CClaimPassReward;

// The battle pass (type 23): badges earned by quests open the stages of a reward track with a
// free and a premium reward each; past the last threshold owners of the pass fill a bank of
// spins that pays out once the event has closed. The server decides every count; this class
// keeps the configuration and the latest record, derives the stage arithmetic, advances the
// spend-spins quest between records, and sends the player's claims, applying their replies
// itself so that a screen closed mid-request, or a reply after the time-out, loses nothing. It
// also asks the server for the renewed quests and the final record when they are due (the
// entrance icon ticks it).
class BattlePassActivity : public ActivityBase {
  public:
    // Claims and queries time out after this; a renewal or end query that is not answered
    // with what it needs is asked again after the pauses below, at most kQueryAttempts times.
    static constexpr double kRequestTimeout = 10;
    static constexpr int kQueryAttempts = 5;
    static constexpr std::array<double, kQueryAttempts - 1> kQueryPauses{1, 2, 4, 8};

    // How a claim ended, for the screen that asked: success, an error reply (its code), or
    // no reply in time or a lost connection (`timedOut`; the player may try again).
    struct ClaimOutcome {
        bool success = false;
        bool timedOut = false;
        int32_t errorCode = 0;
        std::string errorText;
    };
    using ClaimDone = std::function<void(const ClaimOutcome&)>;

    BattlePassActivity();
    ~BattlePassActivity() override;

    // ---- registry-wide ----
    static BattlePassActivity* getBattlePassActivity();
    // The first closed battle pass whose bank can be paid out, in the registry's order.
    static BattlePassActivity* getSafeBoxRewardActivity();

    // ---- hooks of the base ----
    std::string getLeftTimeInStr() const override;
    std::optional<std::vector<std::string>> getItemToActivityPaths() const override;
    std::optional<std::vector<std::string>> getBoxItemPaths() const override;
    bool showRedDot() const override;
    bool inRight() const override { return false; }
    void onEntranceClicked() override;
    Node* createEntrance(Node& parent) override;
    void onInit(const boost::json::object& config) override;
    void updateActivityData(const ActivityData& record) override;
    // A reconnect remakes the event from the login's record: the icon and the open screens
    // read it again.
    void handleReLogin() override;

    // ---- screens ----
    void openBattlePassMain(std::function<void()> callback, bool anim);
    bool canCollectBonusSpin() const;
    void showSafeBoxReward(std::function<void()> callback);

    // ---- progress ----
    // The slot's spin of `costSpin` counts for every spend-spins quest until the next record.
    void updateCostSpinTask(int32_t costSpin);
    bool isClaimedReward(int32_t index, bool isPassReward) const;
    bool isPassActive() const;
    // False when the configuration was refused at load (nothing of the event then shows).
    bool isConfigValid() const { return _configValid; }

    // ---- stage arithmetic (0 everywhere for a refused configuration) ----
    int32_t getStage(int32_t collectCount) const;
    int32_t getCollectMax(int32_t collectCount) const;
    int32_t getCollectMaxByStage(int32_t stage) const;
    int32_t getCollectCount(int32_t collectCount) const;
    int32_t getExtraCollectCount(int32_t collectCount) const;
    int32_t getBonusSpin(int32_t collectCount) const;
    int32_t getCurStage() const { return getStage(getTotalCollectCount()); }
    int32_t getCurCollectCount() const { return getCollectCount(getTotalCollectCount()); }
    int32_t getCurCollectMax() const { return getCollectMax(getTotalCollectCount()); }
    int32_t getLastStage() const { return getStage(_lastTotalCollectCount); }
    int32_t getLastTotalCollectCount();
    void resetLastTotalCollectCount();
    bool finishStage(int32_t stage) const { return stage < getCurStage(); }
    bool isShowCurStage(int32_t stage) const { return stage == getCurStage(); }
    int32_t getQuestItemSubTaskValue(int32_t passQuestId) const;
    int32_t getQuestItemCurrentCount(int32_t passQuestId) const;

    // ---- plain reads ----
    const std::vector<int32_t>& getCollectCountList() const { return _collectCounts; }
    const std::vector<std::vector<Item>>& getFreeItems() const { return _freeItemList; }
    const std::vector<std::vector<Item>>& getPassItems() const { return _passItemList; }
    // Stage `index`'s reward of one track; empty outside the track.
    std::vector<Item> getFreeItem(int32_t index) const;
    std::vector<Item> getPassItem(int32_t index) const;
    const std::vector<BattlePassQuest>& getBattlePassQuest() const { return _questList; }
    int32_t getMaxStage() const { return _maxStage; }
    int32_t getBonusCollectMax() const { return _unitBadgeCount; }
    int32_t getBonusStageSpins() const { return _unitRewardSpins; }
    int32_t getBonusMaxSpins() const { return _maxRewardSpins; }
    int32_t getBonusBankSpins() const { return _activityData ? _activityData->bonusBankSpins : 0; }
    const std::string& getInfoPrefabPath() const { return _infoPrefabPath; }
    const std::string& getDesPrefabPath() const { return _desPrefabPath; }
    const std::string& getClaimPrefabPath() const { return _claimPrefabPath; }
    int64_t getTaskUpdateTime() const { return _activityData ? _activityData->refreshTime : 0; }
    int32_t getTotalCollectCount() const { return _activityData ? _activityData->collectCount : 0; }

    // ---- requests ----
    // Claims the free (passActive 0) or premium (1) reward of a stage; one claim at a time
    // (false, with nothing sent and no answer, while one is in flight, while the same claim
    // that timed out may still be answered, or without a connection). On success the record
    // marks the stage claimed and the reward presentation shows and credits the items; a
    // success after the time-out marks the stage and books the items without a presentation.
    bool claimReward(int32_t rewardIndex, int32_t passActive, ClaimDone done);
    // Claims the bank after the end, on the same terms; on success the local bank is empty and
    // the items are presented, `presented` running when that presentation ends (a late success
    // empties the bank and books the items quietly, without `presented`).
    bool claimBonusBank(ClaimDone done, std::function<void()> presented);
    bool claimInFlight() const;
    // A claim of this stage timed out and its reply may still come.
    bool claimAwaitingReply(int32_t rewardIndex, int32_t passActive) const;
    // The entrance icon's tick: asks for the renewed quests once their time has come, and for
    // the final record once the event's time is up.
    void checkActivityTaskUpdate();
    void checkActivityEnd();
    bool taskUpdateInFlight() const;
    bool endQueryInFlight() const;
    int renewalAttempts() const { return _renewalAttempts; }
    int endQueryAttempts() const { return _endAttempts; }

  private:
    // The pass a share reply's record belongs to: the registry's battle pass of the record's
    // id, else the one that runs. Only that pass takes the record.
    static BattlePassActivity* ShareTarget(const ActivityData& record);
    void OnShareRecord(IEventParam* param);
    // Counts a spin's bet while this is the pass that runs.
    void OnSpinCost(IEventParam* param);
    bool readConfig(const boost::json::object& config);
    const RewardBundlePaths& bundlePaths() const;
    // A claim's success: applies the reply; `late` when it came after the time-out (nobody
    // waits for it: nothing is presented).
    template <class Reply>
    using ClaimApply = std::function<void(const Reply& reply, bool late)>;
    // One claim at a time: false while one is in flight, while `key` may still be answered or
    // without a network. `done` runs once on every path, after `apply` on success; a late
    // success goes to `apply` alone.
    template <class Reply>
    bool sendClaim(StateRequest& claims, const std::string& key, std::shared_ptr<QKC2S> request,
                   ClaimDone done, ClaimApply<Reply> apply);
    void applyStageClaim(const QKS2CClaimPassReward& reply, bool late);
    void applyBankClaim(const QKS2CClaimPassBonusBank& reply, bool late,
                        const std::function<void()>& presented);
    using RecordAnswer = void (BattlePassActivity::*)(const std::optional<ActivityData>& record,
                                                      bool answered);
    // Sends `request` for this event's record; a time-out or a refusal (logged as `what`)
    // answers with no record and false.
    template <class Reply>
    void askForRecord(StateRequest& requests, const std::string& key,
                      std::shared_ptr<QKC2S> request, const std::string& what, RecordAnswer answer);
    void onRenewalReply(const std::optional<ActivityData>& record, bool succeeded);
    void onEndReply(const std::optional<ActivityData>& answer, bool answered);
    void sendActivityEnd();
    // When the next renewal or end query may go, after `attempts` sent.
    static double nextQueryAt(int attempts);

    std::vector<int32_t> _collectCounts;
    int32_t _maxStage = -1;
    std::vector<std::vector<Item>> _freeItemList;
    std::vector<std::vector<Item>> _passItemList;
    std::vector<BattlePassQuest> _questList;
    int32_t _unitBadgeCount = 0;
    int32_t _unitRewardSpins = 0;
    int32_t _maxRewardSpins = 0;
    bool _configValid = false;
    std::string _infoPrefabPath;
    std::string _desPrefabPath;
    std::string _claimPrefabPath;
    int32_t _lastTotalCollectCount = -1;
    mutable std::optional<RewardBundlePaths> _bundlePaths;

    StateRequest _stageClaims;
    StateRequest _bankClaims;
    std::string _stageClaimKey;  // the latest stage claim's; one goes at a time
    StateRequest _renewals;
    StateRequest _endQueries;
    int _renewalAttempts = 0;
    double _nextRenewalAt = 0;
    int64_t _renewedFor = 0;  // the refreshTime the attempts counted so far were for
    int _endAttempts = 0;
    double _nextEndQueryAt = 0;
    bool _endAnswered = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
