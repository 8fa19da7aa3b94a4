#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/EquipInfo.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// Puts a merged weapon to use.
class QKC2SUseEquip : public QKC2S {
  public:
    int32_t itemId = 0;
    std::optional<std::string> equipType;  // "attack" or "raid"
    int32_t index = 0;                     // the merge-board tile

    std::string Route() const override { return "logic.logicHandler.useEquip"; }
    json::object ToJson() const override;
};

class QKS2CUseEquip : public QKS2C {
  public:
    static std::shared_ptr<QKS2CUseEquip> Create() { return std::make_shared<QKS2CUseEquip>(); }

    // Read whatever the error code.
    int32_t itemId = 0;
    std::optional<std::string> equipType;
    int32_t index = 0;
    std::optional<int32_t> stars;  // the server's total, when sent

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CUseEquip"; }
};

// The three merge-board requests carry the board's sequence number and can be rebuilt from
// their stored bodies with parse(), so that an unanswered queue survives a restart.

// Merges pieces into the new ones the board made.
class QKC2SEquipMerge : public QKC2S {
  public:
    int32_t itemId = 0;
    int32_t count = 0;
    int32_t seq = 0;
    std::vector<EquipInfo> equipList;

    static QKC2SEquipMerge parse(const json::object& body);

    std::string Route() const override { return "logic.logicHandler.equipMerge"; }
    json::object ToJson() const override;
};

class QKS2CEquipMerge : public QKS2C {
  public:
    static std::shared_ptr<QKS2CEquipMerge> Create() { return std::make_shared<QKS2CEquipMerge>(); }

    int32_t itemId = 0;
    int32_t count = 0;
    int32_t sequenceId = 0;                         // "seq"
    std::vector<EquipInfo> newEquipList;            // when Succeed
    std::optional<std::vector<EquipInfo>> bagData;  // the server's bag, on a refusal

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CEquipMerge"; }
};

// Cuts a piece's upgrade waiting time, with gems (1) or a rewarded video (2).
class QKC2SEquipMergeCd : public QKC2S {
  public:
    int64_t guid = 0;
    int32_t opType = 0;
    int32_t seq = 0;
    int32_t cdTime = 0;  // what the video removes; 0 when paying with gems

    static QKC2SEquipMergeCd parse(const json::object& body);

    std::string Route() const override { return "logic.logicHandler.equipMergeCD"; }
    json::object ToJson() const override;
};

class QKS2CEquipMergeCd : public QKS2C {
  public:
    static std::shared_ptr<QKS2CEquipMergeCd> Create() {
        return std::make_shared<QKS2CEquipMergeCd>();
    }

    int64_t guid = 0;
    std::optional<int32_t> gems;  // the server's total, when sent
    int32_t seq = 0;
    std::optional<EquipInfo> equipInfo;             // when Succeed
    std::optional<std::vector<EquipInfo>> bagData;  // on a refusal

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CEquipMergeCd"; }
};

// Confirms the pieces whose upgrade time has passed.
class QKC2SEquipMergeConfirm : public QKC2S {
  public:
    std::vector<int64_t> guidList;
    int32_t seq = 0;

    static QKC2SEquipMergeConfirm parse(const json::object& body);

    std::string Route() const override { return "logic.logicHandler.equipMergeConfirm"; }
    json::object ToJson() const override;
};

class QKS2CEquipMergeConfirm : public QKS2C {
  public:
    static std::shared_ptr<QKS2CEquipMergeConfirm> Create() {
        return std::make_shared<QKS2CEquipMergeConfirm>();
    }

    std::vector<int64_t> guidList;
    std::vector<EquipInfo> newEquipList;  // entry i replaces the piece of guidList[i]
    int32_t seq = 0;
    // On a refusal: the server's bag and clock; a non-zero clock resets the client's server
    // time during the parse.
    std::optional<std::vector<EquipInfo>> bagData;
    int64_t serverTime = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CEquipMergeConfirm"; }
};

}  // namespace tolvaro
