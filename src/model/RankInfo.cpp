/*
 * Reads one leaderboard row; a row whose player cannot be parsed is still returned, with its rank
 * and an empty player.
 */
#include "model/RankInfo.h"

#include <boost/json.hpp>

namespace tolvaro {

std::optional<RankInfo> RankInfo::Parse(const json::value* node, std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    RankInfo info;
    info.rank = r.Int32("rank");
    info.player = HPlayer::Parse(r.Value("player"), "RankInfo.player");
    return info;
}

}  // namespace tolvaro
