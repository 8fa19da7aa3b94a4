#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ActivityData.h"
#include "model/Item.h"
#include "model/QuestSpinResult.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// One spin of the viking quest's slot.
class QKC2SQuestSpin : public QKC2S {
  public:
    int64_t bet = 0;
    int32_t questIndex = 0;
    int32_t seq = 0;  // the quest slot's spin sequence number, echoed by the reply

    std::string Route() const override { return "logic.activityHandler.questSpin"; }
    json::object ToJson() const override;
};

class QKS2CQuestSpin : public QKS2C {
  public:
    static std::shared_ptr<QKS2CQuestSpin> Create() { return std::make_shared<QKS2CQuestSpin>(); }

    // Read whatever the error code; none when the reply does not say (0 is a total).
    std::optional<int64_t> coins;
    std::optional<QuestSpinResult> spinResult;
    int32_t seq = 0;
    std::optional<ActivityData> activityData;  // "activityInfo"

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CQuestSpin"; }
};

// The reward of one quest stage.
class QKC2SClaimQuestReward : public QKC2S {
  public:
    int32_t questIndex = 0;

    std::string Route() const override { return "logic.activityHandler.claimQuestReward"; }
    json::object ToJson() const override;
};

class QKS2CClaimQuestReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimQuestReward> Create() {
        return std::make_shared<QKS2CClaimQuestReward>();
    }

    // Read whatever the error code.
    std::optional<int32_t> spins;  // the server's totals, when sent
    std::optional<int64_t> coins;
    std::vector<Item> items;
    std::optional<ActivityData> activityData;            // "activityInfo"
    std::optional<std::vector<Reward>> cardPackRewards;  // only a non-empty list

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimQuestReward"; }
};

// The free items of the quest's start.
class QKC2SClaimQuestFreeItems : public QKC2S {
  public:
    std::string Route() const override { return "logic.activityHandler.claimQuestFreeItems"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CClaimQuestFreeItems : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimQuestFreeItems> Create() {
        return std::make_shared<QKS2CClaimQuestFreeItems>();
    }

    // Read whatever the error code.
    std::vector<Item> items;
    std::optional<ActivityData> activityData;  // "activityInfo"

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimQuestFreeItems"; }
};

// Opens the dice cup of a voyage stage.
class QKC2SOpenDiceCup : public QKC2S {
  public:
    int32_t stage = 0;

    std::string Route() const override { return "logic.activityHandler.openDiceCup"; }
    json::object ToJson() const override;
};

class QKS2COpenDiceCup : public QKS2C {
  public:
    static std::shared_ptr<QKS2COpenDiceCup> Create() {
        return std::make_shared<QKS2COpenDiceCup>();
    }

    // Read only when Succeed.
    int32_t stage = 0;
    std::optional<Item> item;
    std::vector<Item> items;  // collected so far
    int64_t reviveCoins = 0;
    int32_t bestRewardIndex = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2COpenDiceCup"; }

    void ReadStage(const json::Reader& r);
    void ClearStage();
};

// Pays coins to go on after a lost voyage stage.
class QKC2SReviveVoyage : public QKC2S {
  public:
    int32_t stage = 0;

    std::string Route() const override { return "logic.activityHandler.reviveVoyage"; }
    json::object ToJson() const override;
};

class QKS2CReviveVoyage : public QKS2COpenDiceCup {
  public:
    static std::shared_ptr<QKS2CReviveVoyage> Create() {
        return std::make_shared<QKS2CReviveVoyage>();
    }

    // The player's coins after paying, also on a refusal, when sent.
    std::optional<int64_t> coins;
    // A refusal for want of coins may name the price the server asks now.
    std::optional<int64_t> refusedReviveCoins;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CReviveVoyage"; }
};

// Ends the voyage: 1 given up, 2 finished, 3 lost, 4 given up by the game.
class QKC2SQuitVoyage : public QKC2S {
  public:
    int32_t reason = 0;
    int32_t stage = 0;

    std::string Route() const override { return "logic.activityHandler.quitVoyage"; }
    json::object ToJson() const override;
};

class QKS2CQuitVoyage : public QKS2C {
  public:
    static std::shared_ptr<QKS2CQuitVoyage> Create() { return std::make_shared<QKS2CQuitVoyage>(); }

    std::vector<Item> items;  // what the player keeps; read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CQuitVoyage"; }
};

}  // namespace tolvaro
