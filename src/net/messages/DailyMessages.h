#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// The daily bonus sequence and the accumulative bonus of the player's island.
class QKC2SGetDailyBonus : public QKC2S {
  public:
    int32_t islandId = 0;

    std::string Route() const override { return "logic.logicHandler.getDailyBonus"; }
    json::object ToJson() const override;
};

class QKS2CGetDailyBonus : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetDailyBonus> Create() {
        return std::make_shared<QKS2CGetDailyBonus>();
    }

    // Read only when Succeed.
    int32_t todayClaimed = 0;
    int32_t dayCount = 0;
    int64_t expireTime = 0;  // ms left in the bonus day
    std::vector<std::vector<Item>> dailyBonusList;
    int32_t accumulativeDayCount = 0;
    int32_t accumulativeClaimed = 0;
    // Day threshold to its items, from "accumulativeBonusList"; a repeated day keeps the later.
    std::map<int32_t, std::vector<Item>> accumulativeBonusDic;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetDailyBonus"; }
};

// Claims today's bonus.
class QKC2SClaimDailyBonus : public QKC2S {
  public:
    int32_t accumulativeDayFlag = 1;

    std::string Route() const override { return "logic.logicHandler.claimDailyBonus"; }
    json::object ToJson() const override;
};

class QKS2CClaimDailyBonus : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimDailyBonus> Create() {
        return std::make_shared<QKS2CClaimDailyBonus>();
    }

    // Read only when Succeed.
    std::vector<Item> items;
    std::optional<std::vector<Reward>> cardPackRewards;
    int32_t accumulativeDayCount = 0;
    int32_t accumulativeClaimed = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimDailyBonus"; }
};

// Claims the accumulative bonus of one day threshold.
class QKC2SClaimAccumulativeBonus : public QKC2S {
  public:
    int32_t bonusDay = 0;

    std::string Route() const override { return "logic.logicHandler.claimAccumulativeBonus"; }
    json::object ToJson() const override;
};

class QKS2CClaimAccumulativeBonus : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimAccumulativeBonus> Create() {
        return std::make_shared<QKS2CClaimAccumulativeBonus>();
    }

    // Read whatever the error code.
    std::optional<std::vector<Item>> items;
    std::optional<std::vector<Reward>> cardPackRewards;
    int32_t accumulativeDayCount = 0;
    int32_t accumulativeClaimed = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimAccumulativeBonus"; }
};

// The daily wheel's settings and coin prizes for an island.
class QKC2SGetDailyWheelConfig : public QKC2S {
  public:
    int32_t islandId = 0;

    std::string Route() const override { return "logic.logicHandler.getDailyWheelConfig"; }
    json::object ToJson() const override;
};

class QKS2CGetDailyWheelConfig : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetDailyWheelConfig> Create() {
        return std::make_shared<QKS2CGetDailyWheelConfig>();
    }

    // Held for the daily-wheel service; read only when Succeed.
    std::optional<json::object> common;
    std::optional<json::object> coins;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetDailyWheelConfig"; }
};

// One turn of the daily wheel.
class QKC2SRunWheel : public QKC2S {
  public:
    enum WheelType : int32_t { Free = 1, Bought = 2, Video = 3 };

    int32_t wheelType = Free;

    std::string Route() const override { return "logic.logicHandler.runWheel"; }
    json::object ToJson() const override;
};

class QKS2CRunWheel : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRunWheel> Create() { return std::make_shared<QKS2CRunWheel>(); }

    // Read only when Succeed; the last three from "dailyWheel", 0 without it.
    int32_t gridIndex = 0;
    int64_t coins = 0;
    int64_t runCDTime = 0;
    int32_t buyCountDay = 0;
    int64_t lastBuyTime = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRunWheel"; }
};

}  // namespace tolvaro
