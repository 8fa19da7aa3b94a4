/*
 * Builds a ranking line from a JSON object: json::RecordObject decides whether there is a record
 * at all, then the reader fills the fields and HPlayer::Parse handles the nested player.
 */
#include "model/ActivityRankInfo.h"

namespace tolvaro {

std::optional<ActivityRankInfo> ActivityRankInfo::Parse(const json::value* node,
                                                        std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    ActivityRankInfo info;
    info.rank = r.Int32("rank");
    info.player = HPlayer::Parse(r.Value("player"), "ActivityRankInfo.player");
    info.collectCount = r.Int32("collectCount");
    return info;
}

}  // namespace tolvaro
