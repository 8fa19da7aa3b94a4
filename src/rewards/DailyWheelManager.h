#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "engine/ScopedConnection.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"
#include "store/ads/AdSlot.h"

namespace tolvaro {

class QKS2CGetDailyWheelConfig;
class QKS2CRunWheel;

// The daily coin wheel: its configuration for the player's island, the unlock rules, and the
// one spin request at a time (free, bought or after a rewarded video). The server picks the
// grid and keeps the cooldown and the buy counters, which arrive in the profile.
// Main thread only.
class DailyWheelManager : public Singleton<DailyWheelManager> {
  public:
    static constexpr int kGridCount = 8;
    // The spin kinds on the wire.
    static constexpr int32_t WHEEL_FREE = 1;
    static constexpr int32_t WHEEL_GOLDEN = 2;
    static constexpr int32_t WHEEL_VIDEO = 3;
    // The ad service's rewarded slot of the wheel.
    static constexpr RewardAdType REWARD_AD_DAILY_WHEEL = RewardAdType::DAILY_WHEEL;
    static constexpr int64_t kDayMs = 86'400'000;

    // A spin's answer: the reward index (1..8 from a sound server) and its coins.
    struct RunResult {
        int32_t rewardIndex = 0;
        int64_t coins = 0;
    };
    // Receives the answer, or nullopt when no spin came of it (failure, time-out, no product).
    using RunCallback = std::function<void(std::optional<RunResult>)>;

    // Drops the request in flight and the listeners, then the instance.
    static void Release();

    bool isInit = false;
    int32_t openIsland = 0;
    int32_t cdTime = 0;
    int32_t buyLimitDay = 0;
    int32_t buyBet = 0;
    std::string storeItem;
    std::array<int64_t, kGridCount> coinsList{};
    bool IsDailyWheelShowOnce = false;

    // Asks for the configuration of `islandId` unless the held one is for it (or a request
    // for it is on its way).
    void init(int32_t islandId);
    bool isUnlock() const { return canShowEntrance(); }
    bool canShowEntrance() const;
    void switchDailyWheel();
    bool isFreeAvaliable() const;
    bool isReachBuyLimit() const;
    bool isShowGolden() const;
    // The coins of reward index r (clamped into 1..8).
    int64_t getGridCoins(int32_t rewardIndex) const;
    int32_t getGoldenBet() const { return buyBet; }
    const std::string& getProductId() const { return storeItem; }

    // Sends one spin of `wheelType`. Refused (false, and the callback is not kept) while a
    // spin is on its way: a second one would drop the first one's answer. A spin of the same
    // kind that timed out and may still be answered is not sent again: the callback hears
    // nothing came of it. Its reply, when it comes late, is booked here without a popup: the
    // counters and the coins.
    bool runWheel(int32_t wheelType, RunCallback callback);
    // Buys the golden spin's product; the spin follows the store's "OnPurchaseSuccess". No
    // product, or a spin on its way, answers nullopt at once.
    void purchaseForWheel(RunCallback callback);
    bool runPending() const { return _run.InFlight(_runKey); }
    // A bought spin whose request timed out; the notice's OK sends it again.
    bool boughtRunWaiting() const { return _boughtRunWaiting; }

    ~DailyWheelManager();

  private:
    friend class Singleton<DailyWheelManager>;
    DailyWheelManager();

    void OnGetConfig(const NetManager::S2CPtr& reply);
    static RequestRules configRules();
    void OnConfigTimeout(StateRequest::Outcome outcome);
    static RequestRules runRules();
    void OnRunWheel(const NetManager::S2CPtr& reply);
    void OnRunWheelTimeout();
    void OnLateRun(const NetManager::S2CPtr& reply, int32_t wheelType);
    // Takes the counters of a successful spin into the profile.
    static void TakeCounters(const QKS2CRunWheel& reply);
    void SendRun();
    void OnPurchaseSuccess(IEventParam* param);
    void SendQueuedPaidRun();
    void OnGoToNextIsland(IEventParam* param);

    int32_t _islandId = 0;
    bool _configPending = false;
    int32_t _runType = 0;
    bool _boughtRunWaiting = false;
    StateRequest _config{"QKS2CGetDailyWheelConfig", configRules()};
    StateRequest _run{"QKS2CRunWheel", runRules()};
    // The kind of the spin last sent.
    std::string _runKey;
    RunCallback _processorCallback;
    RunCallback _purchaseCallback;
    // A purchase that was granted while another spin was on its way.
    std::optional<RunCallback> _paidRunQueued;
    // Its listeners and push handler, and the store's answer to a purchase: they never reach a
    // released manager.
    ScopedConnections _connections;
    CallbackGuard _guard;
};

}  // namespace tolvaro
