/*
 * Turns one JSON value into a RankInfo: a missing or null value gives none silently, another
 * non-object gives none with a logged error, and an object is read field by field.
 */
#include "social/RankInfo.h"

#include <boost/json.hpp>

#include "engine/Log.h"

namespace tolvaro {

std::optional<RankInfo> RankInfo::Parse(const json::value* node, std::string_view owner) {
    if (!node || node->is_null())
        return std::nullopt;
    if (!node->is_object()) {
        Log::Error(owner, "Parse(): not an object but " + std::string(json::KindName(*node)));
        return std::nullopt;
    }
    json::Reader r(*node, owner);
    RankInfo info;
    info.rank = r.Int32("rank");
    info.player = HPlayer::Parse(r.Value("player"), "RankInfo.player");
    return info;
}

}  // namespace tolvaro
