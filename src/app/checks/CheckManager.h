#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "engine/ScopedConnection.h"
#include "model/Reward.h"
#include "net/NetRequestProcessor.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CGetRewards;

// Shows the popups that belong to a moment of play one after another: after login, on a new
// island, after a raid, when spins or coins run short, after the tutorial and on the way back
// to the main scene. Each moment has a queue of steps; a step looks at one condition and
// either opens one popup, handing it the continuation, or calls the continuation at once.
// Continuations are guarded: each runs its queue on once, and one left over from a queue that
// was rebuilt or stopped does nothing.
// The features start the moments through the event bus (core/CheckMoments.h): the game
// manager makes the queues as it wakes, at the client's start and after every restart, so that
// they listen before any moment can be raised.
// Main thread only.
class CheckManager : public Singleton<CheckManager> {
  public:
    using Action = std::function<void()>;

    enum class Queue {
        Login,
        NewIsland,
        AfterRaid,
        LackSpin,
        LackCoin,
        AfterGuide,
        ReturnMainScene,
    };
    static constexpr size_t kQueueCount = 7;

    // At most this many friend-joined or system rewards are queued at a time; the server
    // keeps the rest for the next fetch.
    static constexpr size_t kMaxRepeats = 10;
    // Time-outs of the friend-joined fetch that are tried again before it gives up.
    static constexpr int kMaxFriendJoinedRetries = 3;
    static constexpr double kLoginRewardsTimeout = 5.0;
    static constexpr double kRewardsTimeout = 10.0;
    static constexpr double kFriendJoinedRetryDelay = 5.0;

    static void Release();

    // Moments.
    void showAfterLoginPop(Action callback);
    void showSwitchIslandPopup();
    void showAfterRaidPop();
    void showLackSpinTips();
    void showLackCoinTips(int64_t price, const std::string& type, int32_t buildingIndex,
                          int32_t buildingLevel);
    bool showAfterGuideReward();
    void showReturnMainScenePop();

    void checkPetDefenseInSlot(bool checkSlotIdle, Action callback);
    void showFriendJoinedReward();
    void cacheBindFBReward();
    void getRewardsAfterGuide(Action callback);

    // Pending rewards sorted by reason from the server's list.
    std::optional<Reward> updateReward, compensateReward, migrationReward, beginnerReward,
        bindFBReward, likeUsReward, welcomeBackReward, fanpageReward;
    std::deque<Reward> newFriendJoinRewardQueue;
    std::deque<Reward> systemRewardQueue;
    std::vector<Reward> cardPackCompleteRewardList;

    Action loginCheckEnd;
    std::optional<Reward> _islandMasterReward;
    bool _isPopedLikedUs = false;
    bool _isPopedRatedUs = false;
    bool needPopShop = false;
    int64_t buildPrice = 0;
    bool isGetRewardsForGuide = false;

    // Steps still waiting in a queue, and whether it runs.
    size_t QueueLength(Queue queue) const;
    bool Running(Queue queue) const;

  private:
    friend class Singleton<CheckManager>;
    CheckManager();
    ~CheckManager();

    using Step = std::function<void(Action next)>;
    struct NamedStep {
        const char* name;
        Step run;
    };
    struct StepQueue {
        std::deque<NamedStep> steps;
        Action onEmpty;
        uint64_t generation = 0;
        bool running = false;
    };

    // The runner.
    void Start(Queue queue, std::vector<NamedStep> steps, Action onEmpty);
    void RunNext(Queue queue);
    void Stop(Queue queue);
    Action NextOf(Queue queue);
    StepQueue& Of(Queue queue) { return _queues[static_cast<size_t>(queue)]; }
    const StepQueue& Of(Queue queue) const { return _queues[static_cast<size_t>(queue)]; }

    // Queues.
    std::vector<NamedStep> LoginSteps();
    std::vector<NamedStep> NewIslandSteps();
    std::vector<NamedStep> AfterRaidSteps();
    std::vector<NamedStep> LackSpinSteps();
    std::vector<NamedStep> LackCoinSteps();
    std::vector<NamedStep> AfterGuideSteps();
    std::vector<NamedStep> ReturnMainSceneSteps();
    void OnLoginQueueEnd();

    // Login steps that are this manager's own.
    void checkGetRewards(Action next);
    void fileRewards(const QKS2CGetRewards& reply);
    void checkMigrationReward(Action next);
    void checkFriendJoined(Action next);
    void checkSystemRewards(Action next);
    void checkDailyBonus(Action next);
    void checkFanpageReward(Action next);
    bool checkRandomBuilding();
    void checkPetUnlock(Queue queue, Action next);
    bool cardForChestUnlockDue() const;
    void startPetEntranceGuide();
    void showRewardPopup(const std::optional<Reward>& reward, Action next);
    // A reward its claim granted this run is not filed again, however often the server lists it.
    static bool presentedThisRun(int64_t rewardId);

    // Moments' own steps.
    void checkOnceTip(std::string_view key, bool due, Action next,
                      const std::function<void(Action)>& show);
    void checkLikeUs(Action next);
    void checkRateUs(Action next);
    bool likeOrRateDue() const;
    void checkAfterGuideReward(bool beginner, Action next);

    void ListenToMoments();
    void OnCheckNextTip(IEventParam*);
    void OnCheckNextLoginPopup(IEventParam*);
    // The like's reward shows at once; one told after the time-out waits for the next checks.
    void OnLikeUsEnd(IEventParam*);
    static std::optional<Reward> LikeUsRewardOf(const NetManager::S2CPtr& reply);
    static RequestRules LikeUsRules();
    void OnGoToNextIsland(IEventParam* param);
    void sendFriendJoinedRequest(int attempt);
    void showFriendJoinedOneByOne();

    std::array<StepQueue, kQueueCount> _queues;
    std::unique_ptr<NetRequestProcessor> getRewardsProcessor;
    std::unique_ptr<NetRequestProcessor> getDailyBonusProcessor;
    // Sent again once after a relogin: the server grants the like's reward once however often
    // it is told.
    StateRequest _likeUs{"QKS2CLikeUs", LikeUsRules()};
    std::unique_ptr<NetRequestProcessor> _friendJoinedProcessor;
    std::unique_ptr<NetRequestProcessor> _afterGuideProcessor;
    std::unique_ptr<NetRequestProcessor> _bindRewardProcessor;
    TimerHandle _friendJoinedRetry;
    // Continuations and replies that outlive the instance see it expire.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    ScopedConnections _connections;
};

}  // namespace tolvaro
