/*
 * Turns a JSON node into a skill result: a missing or null node gives no result silently, any
 * other kind than an object gives none and is logged, and an object is read field by field.
 */
#include "pets/PetSkillRet.h"

#include "engine/Log.h"

namespace tolvaro {

std::optional<PetSkillRet> PetSkillRet::Parse(const json::value* node, std::string_view owner) {
    if (!node || node->is_null())
        return std::nullopt;
    if (!node->is_object()) {
        Log::Error(owner, "Parse(): not an object but " + std::string(json::KindName(*node)));
        return std::nullopt;
    }
    json::Reader r(*node, owner);
    PetSkillRet ret;
    ret.skillExp = r.Int32("skillExp");
    ret.skillUsed = r.Int32("skillUsed");
    ret.levelSrc = r.Int32("levelSrc");
    ret.levelDest = r.Int32("levelDest");
    ret.srcExp = r.Int32("srcExp");
    ret.starsAdd = r.Int32("starsAdd");
    // Without the key the list keeps its default.
    if (const json::value* list = r.Value("petLevelConfigList"))
        ret.petLevelConfigList = *list;
    return ret;
}

}  // namespace tolvaro
