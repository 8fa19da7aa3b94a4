#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ActivityData.h"
#include "model/ActivityRankInfo.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// Many event replies list what was granted only when something was: their "items",
// "cardPackRewards" and "boomItems" stay absent unless the reply holds a non-empty array.

// Joins live events; item-to-activity items that open an event go with it by guid.
class QKC2SJoinActivity : public QKC2S {
  public:
    std::vector<int32_t> activityIds;
    std::optional<std::vector<Item>> activityItemList;  // sent as "activityItemGuidMap"

    std::string Route() const override { return "logic.activityHandler.joinActivity"; }
    json::object ToJson() const override;
};

class QKS2CJoinActivity : public QKS2C {
  public:
    static std::shared_ptr<QKS2CJoinActivity> Create() {
        return std::make_shared<QKS2CJoinActivity>();
    }

    // Read only when Succeed.
    std::optional<json::object> activityConfig;
    std::vector<ActivityData> activityData;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CJoinActivity"; }
};

// The player's state in one event.
class QKC2SQueryActivityInfo : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.queryActivityInfo"; }
    json::object ToJson() const override;
};

class QKS2CQueryActivityInfo : public QKS2C {
  public:
    static std::shared_ptr<QKS2CQueryActivityInfo> Create() {
        return std::make_shared<QKS2CQueryActivityInfo>();
    }

    std::optional<ActivityData> activityData;  // "activityInfo", when Succeed and not null

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CQueryActivityInfo"; }
};

// Events that open later, with the offers that come with them.
class QKC2SGetFutureOpenActivity : public QKC2S {
  public:
    int32_t islandId = 0;

    std::string Route() const override { return "logic.activityHandler.getFutureOpenActivity"; }
    json::object ToJson() const override;
};

class QKS2CGetFutureOpenActivity : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetFutureOpenActivity> Create() {
        return std::make_shared<QKS2CGetFutureOpenActivity>();
    }

    // Read only when Succeed, each when sent.
    std::optional<json::object> futureActivityConfig;  // "activityConfig"
    std::optional<std::vector<std::shared_ptr<Product>>> superSaleStore;
    std::optional<std::vector<std::shared_ptr<Product>>> multiTiersStore;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetFutureOpenActivity"; }
};

// Renews the battle pass's quest list.
class QKC2SRefreshPassQuests : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.refreshPassQuests"; }
    json::object ToJson() const override;
};

class QKS2CRefreshPassQuests : public QKS2CQueryActivityInfo {
  public:
    static std::shared_ptr<QKS2CRefreshPassQuests> Create() {
        return std::make_shared<QKS2CRefreshPassQuests>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CRefreshPassQuests"; }
};

// The section reward of an event (also the tournament's).
class QKC2SClaimActivityReward : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.claimActivityReward"; }
    json::object ToJson() const override;
};

class QKS2CClaimActivityReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimActivityReward> Create() {
        return std::make_shared<QKS2CClaimActivityReward>();
    }

    // Read whatever the error code.
    std::optional<ActivityData> activityData;  // "activityInfo"
    std::optional<std::vector<Item>> items;
    std::optional<std::vector<Reward>> cardPackRewards;
    std::optional<std::vector<Item>> boomItems;  // extra items while the reward boom is on
    std::optional<int64_t> coins;                // the server's totals, when sent
    std::optional<int32_t> spins;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimActivityReward"; }
};

// The reward of a collect event.
class QKC2SClaimCollectActivityReward : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override {
        return "logic.activityHandler.claimCollectActivityReward";
    }
    json::object ToJson() const override;
};

class QKS2CClaimCollectActivityReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimCollectActivityReward> Create() {
        return std::make_shared<QKS2CClaimCollectActivityReward>();
    }

    // Read whatever the error code.
    std::optional<ActivityData> activityData;  // "activityInfo"
    std::optional<std::vector<Item>> items;
    std::optional<std::vector<Reward>> cardPackRewards;
    std::optional<int64_t> coins;  // the server's totals, when sent
    std::optional<int32_t> spins;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimCollectActivityReward"; }
};

// The reward of the island rush.
class QKC2SClaimIslandRushReward : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.claimIslandRushReward"; }
    json::object ToJson() const override;
};

class QKS2CClaimIslandRushReward : public QKS2CClaimCollectActivityReward {
  public:
    static std::shared_ptr<QKS2CClaimIslandRushReward> Create() {
        return std::make_shared<QKS2CClaimIslandRushReward>();
    }

    std::optional<json::object> activityConfig;  // the event's renewed configuration, when sent

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimIslandRushReward"; }
};

// The final reward of a tournament rank.
class QKC2SClaimActivityRankReward : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.claimActivityRankReward"; }
    json::object ToJson() const override;
};

class QKS2CClaimActivityRankReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimActivityRankReward> Create() {
        return std::make_shared<QKS2CClaimActivityRankReward>();
    }

    // Read whatever the error code, each when not null.
    std::optional<std::vector<Item>> items;
    std::optional<std::vector<Reward>> cardPackRewards;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimActivityRankReward"; }
};

// Claims the gifts of tapped lucky bubbles, each written as an item; the server checks them
// against the bubbles it gave and grants what its reply names.
class QKC2SClaimBubbles : public QKC2S {
  public:
    std::vector<Item> bubbles;

    std::string Route() const override { return "logic.activityHandler.claimBubbles"; }
    json::object ToJson() const override;
};

class QKS2CClaimBubbles : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimBubbles> Create() {
        return std::make_shared<QKS2CClaimBubbles>();
    }

    std::vector<Item> bubbles;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimBubbles"; }
};

// The reward of one step of the battle pass, on the free (0) or the pass (1) track.
class QKC2SClaimPassReward : public QKC2S {
  public:
    int32_t rewardIndex = 0;
    int32_t passActive = 0;

    std::string Route() const override { return "logic.activityHandler.claimPassReward"; }
    json::object ToJson() const override;
};

class QKS2CClaimPassReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimPassReward> Create() {
        return std::make_shared<QKS2CClaimPassReward>();
    }

    // Read whatever the error code.
    std::optional<std::vector<Item>> items;
    std::optional<std::vector<Reward>> cardPackRewards;
    std::optional<int64_t> coins;  // the server's totals, when sent
    std::optional<int32_t> spins;
    int32_t rewardIndex = 0;
    int32_t passActive = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimPassReward"; }
};

// The battle pass's bonus bank.
class QKC2SClaimPassBonusBank : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.claimPassBonusBank"; }
    json::object ToJson() const override;
};

class QKS2CClaimPassBonusBank : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimPassBonusBank> Create() {
        return std::make_shared<QKS2CClaimPassBonusBank>();
    }

    // Read only when Succeed.
    std::vector<Item> items;
    std::optional<int64_t> coins;  // the server's totals, when sent
    std::optional<int32_t> spins;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimPassBonusBank"; }
};

// A tournament's ranking.
class QKC2SGetActivityRank : public QKC2S {
  public:
    int32_t activityId = 0;

    std::string Route() const override { return "logic.activityHandler.getActivityRank"; }
    json::object ToJson() const override;
};

class QKS2CGetActivityRank : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetActivityRank> Create() {
        return std::make_shared<QKS2CGetActivityRank>();
    }

    std::vector<ActivityRankInfo> rankInfoList;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetActivityRank"; }
};

}  // namespace tolvaro
