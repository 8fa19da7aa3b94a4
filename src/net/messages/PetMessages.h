#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/PetInfo.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// Hatches a pet's egg.
class QKC2SHatchPet : public QKC2S {
  public:
    int32_t petId = 0;

    std::string Route() const override { return "logic.logicHandler.hatchPet"; }
    json::object ToJson() const override;
};

class QKS2CHatchPet : public QKS2C {
  public:
    static std::shared_ptr<QKS2CHatchPet> Create() { return std::make_shared<QKS2CHatchPet>(); }

    // Read only when Succeed.
    int32_t petInBattle = 0;
    int32_t petFoodComm = 0;
    int32_t petExp = 0;
    std::optional<json::value> petLevelConfigList;  // held for the pet service, when sent

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CHatchPet"; }
};

// Feeds a pet with one kind of food (an ItemType: 14, 15 or 16).
class QKC2SFeedPet : public QKC2S {
  public:
    int32_t petId = 0;
    int32_t foodType = 0;

    std::string Route() const override { return "logic.logicHandler.feedPet"; }
    json::object ToJson() const override;
};

class QKS2CFeedPet : public QKS2C {
  public:
    static std::shared_ptr<QKS2CFeedPet> Create() { return std::make_shared<QKS2CFeedPet>(); }

    // Read only when Succeed.
    PetInfo petInfo;
    std::optional<int32_t> stars;  // the server's total, when sent
    int32_t petExp = 0;
    int32_t petFoodComm = 0;
    int64_t freeFeedCD = 0;
    std::optional<json::value> petLevelConfigList;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CFeedPet"; }
};

// Takes a pet into battle.
class QKC2SSetPetInBattle : public QKC2S {
  public:
    int32_t petId = 0;

    std::string Route() const override { return "logic.logicHandler.setPetInBattle"; }
    json::object ToJson() const override;
};

class QKS2CSetPetInBattle : public QKS2C {
  public:
    static std::shared_ptr<QKS2CSetPetInBattle> Create() {
        return std::make_shared<QKS2CSetPetInBattle>();
    }

    int32_t petId = 0;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CSetPetInBattle"; }
};

}  // namespace tolvaro
