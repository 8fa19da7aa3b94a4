/*
 * Converts the report on a pet's skill from a reply node into a record, or into none when
 * json::RecordObject finds no usable object.
 */
#include "model/PetSkillRet.h"

namespace tolvaro {

std::optional<PetSkillRet> PetSkillRet::Parse(const json::value* node, std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    PetSkillRet ret;
    ret.skillExp = r.Int32("skillExp");
    ret.skillUsed = r.Int32("skillUsed");
    ret.levelSrc = r.Int32("levelSrc");
    ret.levelDest = r.Int32("levelDest");
    ret.srcExp = r.Int32("srcExp");
    ret.starsAdd = r.Int32("starsAdd");
    // Copied as raw JSON without checking its kind, so whoever uses it must check.
    if (const json::value* list = r.Value("petLevelConfigList"))
        ret.petLevelConfigList = *list;
    return ret;
}

}  // namespace tolvaro
