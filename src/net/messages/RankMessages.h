/*
 * Declares the request and reply pairs for reading a leaderboard and for visiting a player's
 * island. A request supplies a route and a JSON body made from its optional fields. A reply is
 * created empty by the static Create() and filled by Parse(), which passes ClassName() to the JSON
 * reader.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/RankInfo.h"
#include "model/TargetInfo.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// One leaderboard, for the player's country where the board is per country.
class QKC2SGetRank : public QKC2S {
  public:
    std::optional<std::string> rankType;
    std::optional<std::string> country;

    std::string Route() const override { return "logic.rankHandler.getRank"; }
    json::object ToJson() const override;
};

class QKS2CGetRank : public QKS2C {
  public:
    // Entry<T> in the reply table relies on this static name and on a result that converts to
    // std::shared_ptr<QKS2C>.
    static std::shared_ptr<QKS2CGetRank> Create() { return std::make_shared<QKS2CGetRank>(); }

    // Read only when Succeed.
    std::optional<std::string> rankType;
    std::vector<RankInfo> rankInfoList;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetRank"; }
};

// The island of a player from a leaderboard, to visit.
class QKC2SVisitPlayerIsland : public QKC2S {
  public:
    std::optional<std::string> uid;

    std::string Route() const override { return "logic.rankHandler.visitPlayerIsland"; }
    json::object ToJson() const override;
};

class QKS2CVisitPlayerIsland : public QKS2C {
  public:
    static std::shared_ptr<QKS2CVisitPlayerIsland> Create() {
        return std::make_shared<QKS2CVisitPlayerIsland>();
    }

    // Read whatever the error code, unlike the fields of the rank reply.
    std::optional<TargetInfo> visitTarget;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CVisitPlayerIsland"; }
};

}  // namespace tolvaro
