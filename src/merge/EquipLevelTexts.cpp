/*
 * Copies what the screens need from an equipment row and its next-level row into plain fields,
 * then builds the texts from those fields. Of() does all the table reading, so an object made
 * earlier keeps its numbers, and each text method starts from `found`.
 */
#include "merge/EquipLevelTexts.h"

#include <boost/json.hpp>

#include "core/LocaleManager.h"
#include "engine/Json.h"
#include "merge/MergeManager.h"
#include "model/EquipInfo.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "EquipLevelTexts";

}  // namespace

EquipLevelTexts EquipLevelTexts::Of(int32_t itemId) {
    EquipLevelTexts texts;
    texts.itemId = itemId;
    texts.gun = IsGunLine(itemId);
    const MergeManager& merge = MergeManager::Instance();
    const json::object* entry = merge.getEquipConfigById(itemId);
    if (!entry)
        return texts;
    // The reader keeps the address of the row it reads: it is handed the table's own row.
    const json::Reader row(*entry, kTag);
    texts.found = true;
    // A row without a "type" keeps the answer IsGunLine gave for the id.
    if (const auto type = row.OptString("type"))
        texts.gun = *type == "attack";
    texts.level = row.Int32("lv");
    texts.property = row.Int32("property");
    texts.starsAdd = row.Int32("starsAdd");
    if (const json::object* up = merge.getNextEquipConfigById(itemId)) {
        const json::Reader nextRow(*up, kTag);
        texts.next = Next{nextRow.Int32("property"), nextRow.Int32("starsAdd")};
    }
    // Either condition is enough, so a piece reported as superlative counts as highest even when a
    // next row was found and `next` is filled.
    texts.highest = merge.isSuperlative(itemId) || !texts.next;
    return texts;
}

std::string EquipLevelTexts::LevelText() const {
    return found ? LocaleManager::LFormat("equip_level", level) : std::string();
}

std::string EquipLevelTexts::BonusText() const {
    if (!found)
        return {};
    return LocaleManager::FormatText(
        "{0}: <color=#23FF52>+{1}%</color>",
        {LocaleManager::L(gun ? "equip_attack_reward" : "equip_raid_reward"),
         std::to_string(property)});
}

std::string EquipLevelTexts::NextLevelText() const {
    if (!found)
        return {};
    // Testing `next` as well protects the dereference below in an object whose fields were not
    // filled by Of().
    if (highest || !next)
        return LocaleManager::L("equip_info_highest");
    return LocaleManager::FormatText(
        "{0} <color=#23FF52>+{1}%  +{2}</color>",
        {LocaleManager::L("equip_next_level"), std::to_string(next->property),
         std::to_string(next->starsAdd)});
}

}  // namespace tolvaro
