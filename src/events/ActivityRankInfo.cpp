/*
 * Reads one rank entry from JSON: a missing or null node quietly gives nothing, while a node of
 * another kind gives nothing too but is logged with the owner's name and the kind found.
 */
#include "events/ActivityRankInfo.h"

#include "engine/Log.h"

namespace tolvaro {

std::optional<ActivityRankInfo> ActivityRankInfo::Parse(const json::value* node,
                                                        std::string_view owner) {
    if (!node || node->is_null())
        return std::nullopt;
    if (!node->is_object()) {
        Log::Error(owner, "Parse(): not an object but " + std::string(json::KindName(*node)));
        return std::nullopt;
    }
    json::Reader r(*node, owner);
    ActivityRankInfo info;
    info.rank = r.Int32("rank");
    info.player = HPlayer::Parse(r.Value("player"), "ActivityRankInfo.player");
    info.collectCount = r.Int32("collectCount");
    return info;
}

}  // namespace tolvaro
