/*
 * Reads one JSON record into an IslandMessage, with json::RecordObject deciding first whether
 * there is an object to read. Plain fields share one reader under the caller's owner name, while
 * the nested player and petSkillRet use their own parsers and fixed owner names.
 */
#include "model/IslandMessage.h"

namespace tolvaro {

std::optional<IslandMessage> IslandMessage::Parse(const json::value* node, std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    IslandMessage m;
    m.player = HPlayer::Parse(r.Value("player"), "IslandMessage.player");
    m.type = r.Int32("type");
    m.attackResult = r.Int32("attackResult");
    m.buildingType = r.Int32("buildingType");
    m.buildingLevel = r.Int32("buildingLevel");
    m.raidCoins = r.Int("raidCoins");
    m.time = r.Int("time");
    m.addedStars = r.Int32("addedStars");
    m.petSkillRet = PetSkillRet::Parse(r.Value("petSkillRet"), "IslandMessage.petSkillRet");
    return m;
}

}  // namespace tolvaro
