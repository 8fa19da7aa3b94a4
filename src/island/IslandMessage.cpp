/*
 * Reads one island message from JSON; an absent or null node gives none silently, while a node of
 * another kind is logged and refused.
 */
#include "island/IslandMessage.h"

#include "engine/Log.h"

namespace tolvaro {

std::optional<IslandMessage> IslandMessage::Parse(const json::value* node, std::string_view owner) {
    if (!node || node->is_null())
        return std::nullopt;
    if (!node->is_object()) {
        Log::Error(owner, "Parse(): not an object but " + std::string(json::KindName(*node)));
        return std::nullopt;
    }
    json::Reader r(*node, owner);
    IslandMessage m;
    m.player = HPlayer::Parse(r.Value("player"), "IslandMessage.player");
    // The number is not checked against IslandMessage::Type; a type without a case in
    // IslandMessageManager::ApplyToProfile leaves the profile as it is.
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
