#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/ActivityData.h"
#include "model/HSpinResult.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/TargetInfo.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// One spin of the main slot at the player's current bet.
class QKC2SSpin : public QKC2S {
  public:
    enum class SpinHint : int32_t { None = 0, BetUnlockGuide = 1 };

    int32_t bet = 0;
    int32_t seq = 0;  // the spin sequence number the reply must echo
    SpinHint hint = SpinHint::None;

    std::string Route() const override { return "logic.slotsHandler.spin"; }
    json::object ToJson() const override;
};

class QKS2CSpin : public QKS2C {
  public:
    static std::shared_ptr<QKS2CSpin> Create() { return std::make_shared<QKS2CSpin>(); }

    std::optional<HSpinResult> spinResult;
    std::optional<TargetInfo> raidTarget;
    int32_t seq = 0;
    int32_t recoverSpinCount = 0;
    std::vector<ActivityData> activityList;  // "activityData"; empty when absent or null
    std::optional<Item> boomReward;          // the coin bonus, when sent
    std::optional<std::vector<std::shared_ptr<TriggerProduct>>> triggerStore;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CSpin"; }
};

// Asks the server to regenerate the spins that are due.
class QKC2SRefreshSpins : public QKC2S {
  public:
    std::string Route() const override { return "logic.slotsHandler.refreshSpins"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CRefreshSpins : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRefreshSpins> Create() {
        return std::make_shared<QKS2CRefreshSpins>();
    }

    // Read only when Succeed.
    std::optional<int32_t> spins;  // the server's total, when sent
    int64_t spinsRecoverTime = 0;
    int32_t recoverSpinCount = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRefreshSpins"; }
};

}  // namespace tolvaro
