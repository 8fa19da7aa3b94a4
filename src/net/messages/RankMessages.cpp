/*
 * Builds the JSON bodies of the leaderboard and island-visit requests and fills their replies.
 * After QKS2C::Parse, the rank reply clears its fields and stops unless Succeed() holds; the visit
 * reply reads its target either way.
 */
#include "net/messages/RankMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {
using msg::StringOrNull;

json::object QKC2SGetRank::ToJson() const {
    json::object body;
    body["rankType"] = StringOrNull(rankType);
    body["country"] = StringOrNull(country);
    return body;
}

void QKS2CGetRank::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Reset before the check, so a failed reply parsed into a reused object keeps no earlier
    // ranking.
    rankType.reset();
    rankInfoList.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    rankType = r.OptString("rankType");
    rankInfoList = msg::RecordArray<RankInfo>(r, "rankInfoList", [](const json::value& v) {
        return RankInfo::Parse(&v, "QKS2CGetRank.rankInfoList");
    });
}

json::object QKC2SVisitPlayerIsland::ToJson() const {
    json::object body;
    body["uid"] = StringOrNull(uid);
    return body;
}

void QKS2CVisitPlayerIsland::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    visitTarget = TargetInfo::Parse(r.Value("visitTarget"), "QKS2CVisitPlayerIsland.visitTarget");
}

}  // namespace tolvaro
