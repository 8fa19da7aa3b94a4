#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ActivityData.h"
#include "model/ChestProduct.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// The store catalogue of an island.
class QKC2SGetStore : public QKC2S {
  public:
    int32_t islandId = 0;
    int32_t platform = 0;  // 1 on Android, 0 elsewhere

    std::string Route() const override { return "logic.logicHandler.getStore"; }
    json::object ToJson() const override;
};

class QKS2CGetStore : public QKS2C {
  public:
    using Products = std::vector<std::shared_ptr<Product>>;

    static std::shared_ptr<QKS2CGetStore> Create() { return std::make_shared<QKS2CGetStore>(); }

    // Read only when Succeed. A section that is absent reads as an empty list; each product
    // carries its section's "subStoreType".
    std::map<std::string, std::vector<int32_t>> storeIslandRangeDic;
    int64_t coinPerDollar = 0;
    float spinPerDollar = 0;
    Products coinsStore;
    Products spinsStore;
    Products gemsStore;
    Products specialStore;
    Products passStore;
    std::vector<ChestProduct> chestStore;
    std::vector<ChestProduct> equipChestStore;
    Products petStore;
    Products boomStore;
    Products dailyWheelStore;
    std::shared_ptr<AchievementProduct> achievementStore;  // null when not sent

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetStore"; }
};

// The rewarded-ad slots of an island.
class QKC2SGetAdConfigNew : public QKC2S {
  public:
    int32_t islandId = 0;

    std::string Route() const override { return "logic.logicHandler.getAdConfigNew"; }
    json::object ToJson() const override;
};

class QKS2CGetAdConfigNew : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetAdConfigNew> Create() {
        return std::make_shared<QKS2CGetAdConfigNew>();
    }

    std::optional<json::object> clientConfig;  // held for the ad service; only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetAdConfigNew"; }
};

// The older form of the ad configuration; the ad service asks with QKC2SGetAdConfigNew.
class QKC2SGetAdConfig : public QKC2S {
  public:
    int32_t islandId = 0;

    std::string Route() const override { return "logic.logicHandler.getAdConfig"; }
    json::object ToJson() const override;
};

class QKS2CGetAdConfig : public QKS2CGetAdConfigNew {
  public:
    static std::shared_ptr<QKS2CGetAdConfig> Create() {
        return std::make_shared<QKS2CGetAdConfig>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CGetAdConfig"; }
};

// The reward of one watched rewarded video: the slot and the player's count of videos watched
// in it today, then the video's impression, by which the server pays each video once.
class QKC2SClaimAdReward : public QKC2S {
  public:
    std::optional<std::string> adType = std::string("rewardAd");
    int32_t islandId = 0;
    int32_t adId = 0;   // the slot
    int32_t count = 0;  // the slot's watch count, the video just watched included
    std::string impressionId;

    std::string Route() const override { return "logic.logicHandler.claimAdReward"; }
    json::object ToJson() const override;
};

class QKS2CClaimAdReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimAdReward> Create() {
        return std::make_shared<QKS2CClaimAdReward>();
    }

    std::vector<Item> items;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimAdReward"; }
};

// A card chest bought with coins.
class QKC2SBuyChest : public QKC2S {
  public:
    std::optional<std::string> chestProductId;

    std::string Route() const override { return "logic.logicHandler.buyChest"; }
    json::object ToJson() const override;
};

class QKS2CBuyChest : public QKS2C {
  public:
    static std::shared_ptr<QKS2CBuyChest> Create() { return std::make_shared<QKS2CBuyChest>(); }

    std::optional<int64_t> coins;  // the server's coin balance, also on a refusal, when sent
    // Read only when Succeed.
    std::optional<Item> chest;
    int64_t costCoins = 0;
    std::vector<int> completedCardPacks;
    std::optional<std::vector<Reward>> cardPackRewards;
    std::optional<int32_t> stars;  // the server's total, when sent

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CBuyChest"; }
};

// An equipment chest bought with gems.
class QKC2SBuyEquipChest : public QKC2S {
  public:
    std::optional<std::string> productId;

    std::string Route() const override { return "logic.logicHandler.buyEquipChest"; }
    json::object ToJson() const override;
};

class QKS2CBuyEquipChest : public QKS2C {
  public:
    static std::shared_ptr<QKS2CBuyEquipChest> Create() {
        return std::make_shared<QKS2CBuyEquipChest>();
    }

    // Read only when Succeed.
    std::optional<Item> equipChest;
    int32_t costGems = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CBuyEquipChest"; }
};

// A purchase the platform's store completed, handed to the server to record and grant. The
// server answers with QKS2CGrantProduct once it has recorded the order; the goods come after
// that as a pushed QKS2CPurchaseGrant.
class QKC2SGrantProduct : public QKC2S {
  public:
    int32_t islandId = 0;
    int32_t platform = 0;
    int32_t activityId = 0;
    std::optional<std::string> productId;
    std::optional<std::string> orderId;
    std::optional<std::string> purchaseToken;

    std::string Route() const override { return "logic.logicHandler.grantProduct"; }
    json::object ToJson() const override;
};

// A free tier of a multi-tier pack, claimed by its event and tier; the server answers with the
// tier's grant (a QKS2CPurchaseGrant) and moves the event on. No order or purchase is involved.
class QKC2SClaimMultiTierFree : public QKC2S {
  public:
    int32_t islandId = 0;
    int32_t activityId = 0;
    int32_t tierIndex = 0;
    std::string productId;

    std::string Route() const override { return "logic.activityHandler.claimMultiTierFree"; }
    json::object ToJson() const override;
};

// The server recorded the order (or refused it); it carries no goods.
class QKS2CGrantProduct : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGrantProduct> Create() {
        return std::make_shared<QKS2CGrantProduct>();
    }

    std::string orderId;
    std::string productId;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGrantProduct"; }
};

// The goods the server granted for one recorded order, pushed to the player.
class QKS2CPurchaseGrant : public QKS2C {
  public:
    using Products = std::vector<std::shared_ptr<Product>>;

    static std::shared_ptr<QKS2CPurchaseGrant> Create() {
        return std::make_shared<QKS2CPurchaseGrant>();
    }

    std::string orderId;
    std::string productId;
    // Read only when Succeed.
    std::vector<Item> items;
    std::optional<std::vector<Reward>> cardPackRewards;
    int32_t iapCount = 0;
    int32_t iapTotal = 0;
    int32_t price = 0;  // US cents
    std::optional<std::vector<ActivityData>> activityList;
    std::optional<json::object> activityConfig;
    std::optional<Products> superSaleStore;
    std::optional<Products> multiTiersStore;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CPurchaseGrant"; }
};

}  // namespace tolvaro
