/*
 * Fills one pet level row from a JSON record; the caller supplies petId because the record does
 * not carry it, and a row comes back whatever the fields hold.
 */
#include "model/ServerTablePetData.h"

namespace tolvaro {

ServerTablePetData ServerTablePetData::Parse(int32_t petId, const json::value& node,
                                             std::string_view owner) {
    ServerTablePetData row;
    row.petId = petId;
    json::Reader r(node, owner);
    row.level = r.Int32("level");
    row.exp = r.Int32("exp");
    row.stars = r.Int32("stars");
    row.expFreeFood = r.Int32("expFreeFood");
    row.expCommFood = r.Int32("expCommFood");
    row.skillType = r.Int32("skillType");
    row.skillValue = r.Int32("skillValue");
    row.skillExp = r.Int32("skillExp");
    row.type = r.String("type");
    return row;
}

}  // namespace tolvaro
