/*
 * Declares the messages for building, attacking, raiding and looking up other players, together
 * with two pushes. For a QKC2S type the caller fills the public fields, Route names the server
 * handler and ToJson makes the body. For a QKS2C type Create makes an empty object, Parse fills
 * it, and the caller then reads its fields. Optional fields keep a missing value apart from zero
 * or an empty list. The requests do not check their fields, so values go out as the caller set
 * them.
 */
#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TableIsland.h"
#include "model/ActivityData.h"
#include "model/HPlayer.h"
#include "model/IslandMessage.h"
#include "model/Item.h"
#include "model/PetSkillRet.h"
#include "model/Product.h"
#include "model/Reward.h"
#include "model/TargetInfo.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// Builds the next level of a building, or repairs it.
class QKC2SBuildOrFix : public QKC2S {
  public:
    // The numeric fields are always sent, so one left unset goes out as 0 and is not omitted.
    int32_t islandId = 0;
    int32_t buildingType = 0;
    int32_t buildingLevel = 0;  // the building's current level
    int32_t fixFlag = 0;        // 1 repairs a damaged building
    std::optional<std::string> extraInfo;

    std::string Route() const override { return "logic.islandHandler.buildOrFix"; }
    json::object ToJson() const override;
};

// Reply to a build or repair. Besides the building itself it can carry the next island, rewards,
// activities, store sections and bet ladders. Each optional part must be tested before use,
// because one part being present says nothing about the others. The fields are filled even beside
// an error code, so test Succeed before applying them.
class QKS2CBuildOrFix : public QKS2C {
  public:
    static std::shared_ptr<QKS2CBuildOrFix> Create() { return std::make_shared<QKS2CBuildOrFix>(); }

    int32_t islandId = 0;
    int32_t buildingType = 0;
    int32_t buildingLevel = 0;
    int32_t fixFlag = 0;
    int64_t costCoins = 0;
    int32_t addedStars = 0;
    int32_t nextIslandId = 0;
    // The parsed table entry of the next island; its version is kept apart in newIslandResVersion.
    std::optional<TableIsland> nextIslandConfig;
    int32_t newIslandResVersion = 0;  // "resVersion" of "nextIslandConfig"
    std::optional<Reward> newIslandReward;
    int32_t reachedMaxIsland = 0;
    std::optional<std::string> extraInfo;
    std::optional<int64_t> coins;  // the server's totals, when sent
    std::optional<int32_t> stars;
    // Absent and empty differ: an empty list is still a value, so test the optional first and its
    // size second.
    std::optional<std::vector<Reward>> cardPackRewards;  // only when sent
    std::vector<ActivityData> activityList;              // "activityData"
    // Both activity configs are kept as raw JSON objects, so whoever uses them has to check their
    // keys and value types.
    std::optional<json::object> activityConfig;
    std::optional<json::object> futureActivityConfig;
    std::optional<Item> equipChest;
    int64_t lastIslandCosttime = 0;
    std::optional<Reward> islandMasterReward;
    // The products are held by shared_ptr, so copying this list or the whole message shares the
    // same Product objects. A change made through one copy shows in the other.
    std::optional<std::vector<std::shared_ptr<Product>>> superSaleStore;
    std::optional<std::vector<std::shared_ptr<Product>>> multiTiersStore;
    // The bet ladders of "betList": all three set when it is a non-empty object, else absent.
    std::optional<std::vector<int>> spin_section;
    // A list of lists, while spin_section is a single flat list.
    std::optional<std::vector<std::vector<int>>> bet_section;
    std::optional<std::vector<std::vector<int>>> bet_craze_section;
    int32_t recoverSpinThreshold = 0;

    void Parse(const json::value& json) override;

  protected:
    // Also the label given to json::Reader in Parse. The labels of nested records in the source
    // file repeat this name as plain text, so a rename has to change both.
    const char* ClassName() const override { return "QKS2CBuildOrFix"; }
};

// One attack on another player's building.
class QKC2SAttack : public QKC2S {
  public:
    // Goes out as null when unset; the key itself is always in the body.
    std::optional<std::string> targetId;
    int32_t buildingType = 0;
    int32_t islandId = 0;
    int32_t bet = 0;
    // Sent as it stands. Nothing in this class advances it, so the caller must set it for each
    // attack.
    int32_t seq = 0;
    int32_t revenge = 0;  // 1 when striking back at a player who attacked first

    std::string Route() const override { return "logic.islandHandler.attack"; }
    json::object ToJson() const override;
};

// Reply to an attack. The target, bet and seq are read from the reply and not copied from the
// request, so use these values when handling the result. The rewards are separate optionals, and
// several can be present at once.
class QKS2CAttack : public QKS2C {
  public:
    static std::shared_ptr<QKS2CAttack> Create() { return std::make_shared<QKS2CAttack>(); }

    std::optional<std::string> targetId;
    int32_t islandId = 0;
    int32_t buildingType = 0;
    int32_t buildingLevel = 0;
    int32_t attackResult = 0;
    int32_t bet = 0;
    int32_t seq = 0;
    std::optional<Item> attackReward;
    std::optional<Item> attackRewardExtra;
    std::optional<PetSkillRet> petSkillRet;
    // If "petAttackReward" arrives without a usable "petSkillRet", it is ignored and this stays
    // absent.
    std::optional<Item> petAttackReward;  // read only together with petSkillRet
    std::optional<Item> boomReward;
    int32_t shieldByPet = 0;
    // Filled from the key "activityData", not from a key with the field's own name.
    std::vector<ActivityData> activityList;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CAttack"; }
};

// One raid dig on the raid target's island.
class QKC2SRaid : public QKC2S {
  public:
    // Sent as the target's full JSON and not as an id alone, or as null when absent.
    std::optional<TargetInfo> raidTarget;
    int32_t bet = 0;
    int32_t seq = 0;

    std::string Route() const override { return "logic.islandHandler.raid"; }
    json::object ToJson() const override;
};

// Reply to one dig. The two item lists are plain vectors, so an empty one does not tell whether
// the server sent it, while the single rewards are optional and do show their absence.
class QKS2CRaid : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRaid> Create() { return std::make_shared<QKS2CRaid>(); }

    std::vector<Item> raidRewards;
    std::optional<Item> petRaidReward;
    std::optional<PetSkillRet> petSkillRet;
    std::vector<Item> raidRewardsExtra;
    // Has the same type as QKC2SRaid::raidTarget, so it can be assigned to the next request
    // unchanged. Test it first: assigning an absent one makes that request send null.
    std::optional<TargetInfo> nextRaidTarget;
    int32_t bet = 0;
    int32_t seq = 0;
    std::optional<std::vector<Reward>> cardPackRewards;
    std::vector<ActivityData> activityList;
    std::optional<int32_t> stars;  // the server's total, when sent
    std::optional<Item> boomReward;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRaid"; }
};

// Another attack target, avoiding the players listed.
class QKC2SRandomAttackTargetInfo : public QKC2S {
  public:
    // Player ids to leave out, sent under "excludeIds" in the order held here; duplicates are not
    // removed.
    std::vector<std::string> excludeIds;

    std::string Route() const override { return "logic.islandHandler.randomAttackTargetInfo"; }
    json::object ToJson() const override;
};

class QKS2CRandomAttackTargetInfo : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRandomAttackTargetInfo> Create() {
        return std::make_shared<QKS2CRandomAttackTargetInfo>();
    }

    // Absent when the reply has no usable target, so the caller needs a path for having nobody to
    // attack.
    std::optional<TargetInfo> targetInfo;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRandomAttackTargetInfo"; }
};

// The players who attacked or raided this player.
class QKC2SGetEnemies : public QKC2S {
  public:
    std::string Route() const override { return "logic.logicHandler.getEnemies"; }
    // The request has no parameters, and the braces give an empty JSON object, not null.
    json::object ToJson() const override { return {}; }
};

class QKS2CGetEnemies : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetEnemies> Create() { return std::make_shared<QKS2CGetEnemies>(); }

    // Empty for a list with no players, for a missing or null list, and for a value of the wrong
    // type. Only the last writes the error in Parse, so the field alone cannot tell these cases
    // apart.
    std::vector<HPlayer> enemies;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetEnemies"; }
};

// The island and state of one chosen player.
class QKC2SQueryTargetInfo : public QKC2S {
  public:
    // A plain string, unlike QKC2SAttack::targetId: left unset, it is sent as "" and not as null.
    std::string targetId;

    std::string Route() const override { return "logic.logicHandler.queryTargetInfo"; }
    json::object ToJson() const override;
};

class QKS2CQueryTargetInfo : public QKS2C {
  public:
    static std::shared_ptr<QKS2CQueryTargetInfo> Create() {
        return std::make_shared<QKS2CQueryTargetInfo>();
    }

    // Parsed by the same TargetInfo::Parse as the random target, so both replies give the caller
    // one type to handle.
    std::optional<TargetInfo> targetInfo;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CQueryTargetInfo"; }
};

// What other players did to the player's island.
class QKC2SGetIslandMessages : public QKC2S {
  public:
    std::string Route() const override { return "logic.logicHandler.getIslandMessages"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CGetIslandMessages : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetIslandMessages> Create() {
        return std::make_shared<QKS2CGetIslandMessages>();
    }

    std::vector<IslandMessage> islandMessages;  // read whatever the error code

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetIslandMessages"; }
};

// Spends a random-building item on the island wheel.
class QKC2SExchangeRandomBuilding : public QKC2S {
  public:
    // Held in 64 bits and sent as a JSON number, not as text.
    int64_t guid = 0;

    std::string Route() const override { return "logic.logicHandler.exchangeRandomBuilding"; }
    json::object ToJson() const override;
};

// Reply to a random-building exchange. It drops its data on failure: all four numbers are then 0.
// A 0 can also come from a reply that worked, so decide by Succeed and not by the values.
class QKS2CExchangeRandomBuilding : public QKS2C {
  public:
    static std::shared_ptr<QKS2CExchangeRandomBuilding> Create() {
        return std::make_shared<QKS2CExchangeRandomBuilding>();
    }

    // Read only when Succeed.
    int32_t buildingType = 0;
    int32_t buildingLevel = 0;
    int32_t addedStars = 0;
    // Kept in 64 bits, while the other three fields have 32.
    int64_t attackProtectionTime = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CExchangeRandomBuilding"; }
};

// Nothing sends this request and its reply is not built from the wire.
class QKC2SRandomAttackTarget : public QKC2S {
  public:
    std::vector<std::string> excludeIds;

    std::string Route() const override { return "logic.islandHandler.randomAttackTarget"; }
    json::object ToJson() const override;
};

class QKS2CRandomAttackTarget : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRandomAttackTarget> Create() {
        return std::make_shared<QKS2CRandomAttackTarget>();
    }

    // A bare HPlayer, where QKS2CRandomAttackTargetInfo gives a TargetInfo; the two are not
    // interchangeable.
    std::optional<HPlayer> player;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRandomAttackTarget"; }
};

// Pushed when another player acted on the player's island.
class QKS2CPushIslandMessage : public QKS2C {
  public:
    static std::shared_ptr<QKS2CPushIslandMessage> Create() {
        return std::make_shared<QKS2CPushIslandMessage>();
    }

    // One record per push, while QKS2CGetIslandMessages delivers a list of the same type, so one
    // handler can serve both. It is absent when the push holds no usable record.
    std::optional<IslandMessage> islandMessage;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CPushIslandMessage"; }
};

// The int32_t base matches GameMessage::type, but an enum class does not convert by itself:
// comparing the two needs a cast.
enum class GameMessageType : int32_t { NativeFriendJoined = 0 };

// One game message as pushed by the server. A record can exist without a player, so having a
// GameMessage does not mean that player is set.
struct GameMessage {
    std::optional<HPlayer> player;
    // Kept as a number so that a value the enum lacks, such as 5, is not lost. Handle unknown
    // values as well as the named one.
    int32_t type = 0;  // GameMessageType
    int64_t time = 0;  // ms

    // None for an absent or null node; anything but an object is logged and gives none.
    static std::optional<GameMessage> Parse(const json::value* node);
};

class QKS2CPushGameMessage : public QKS2C {
  public:
    static std::shared_ptr<QKS2CPushGameMessage> Create() {
        return std::make_shared<QKS2CPushGameMessage>();
    }

    // Two levels to test: this optional first, then the player inside it.
    std::optional<GameMessage> gameMessage;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CPushGameMessage"; }
};

}  // namespace tolvaro
