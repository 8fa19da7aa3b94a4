#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CardsForChestInfo.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// The chest state of the card-trade replies comes under "cardsForChestsInfo" (chests, plural).

// Skips a card-trade chest's waiting time.
class QKC2SSkipCdForChest : public QKC2S {
  public:
    int32_t boxId = 0;

    std::string Route() const override { return "logic.logicHandler.skipCDForChest"; }
    json::object ToJson() const override;
};

class QKS2CSkipCdForChest : public QKS2C {
  public:
    static std::shared_ptr<QKS2CSkipCdForChest> Create() {
        return std::make_shared<QKS2CSkipCdForChest>();
    }

    // Read only when Succeed.
    int32_t boxId = 0;
    CardsForChestInfo cardsForChestInfo;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CSkipCdForChest"; }
};

// Trades duplicate cards for a chest.
class QKC2SRecycleCards : public QKC2S {
  public:
    int32_t boxId = 0;
    std::map<int32_t, int32_t> cardMap;  // card id to copies given; entries below 1 are not sent

    std::string Route() const override { return "logic.logicHandler.recycleCards"; }
    json::object ToJson() const override;
};

class QKS2CRecycleCards : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRecycleCards> Create() {
        return std::make_shared<QKS2CRecycleCards>();
    }

    // Read only when Succeed.
    std::vector<Item> items;
    int32_t boxId = 0;
    CardsForChestInfo cardsForChestInfo;
    std::optional<std::vector<Reward>> cardPackRewards;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRecycleCards"; }
};

// Exchanges a wild card for a chosen card.
class QKC2SExchangeWildCard : public QKC2S {
  public:
    int64_t guid = 0;
    int32_t normalCardId = 0;

    std::string Route() const override { return "logic.logicHandler.exchangeWildCard"; }
    json::object ToJson() const override;
};

class QKS2CExchangeWildCard : public QKS2C {
  public:
    static std::shared_ptr<QKS2CExchangeWildCard> Create() {
        return std::make_shared<QKS2CExchangeWildCard>();
    }

    // Read only when Succeed.
    std::optional<Item> normalCard;
    std::optional<std::vector<Reward>> cardPackRewards;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CExchangeWildCard"; }
};

}  // namespace tolvaro
