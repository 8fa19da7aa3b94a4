/*
 * Turns records of the configuration tables into rows, and offers array readers that other parsers
 * can use. Each Parse takes a json::Reader already placed on one record and returns a row by
 * value; bad fields are reported in the log and not to the caller. The three public array readers
 * share ReadArray and differ in the conversion they pass. r.Owner() goes along to nested readers
 * and log calls, so messages name the table.
 */
#include "model/TableRows.h"

#include "engine/Log.h"

namespace tolvaro {
namespace {

// convert returns an optional T, and an empty one marks an element to drop. Dropping closes the
// gap: [1, "x", 3] read as integers gives {1, 3}, so positions in the result need not match those
// in the JSON. An empty array gives an empty vector, not nullopt.
template <typename T, typename Convert>
std::optional<std::vector<T>> ReadArray(const json::Reader& r, std::string_view key,
                                        std::string_view wanted, Convert convert) {
    const json::array* arr = r.Array(key);
    if (arr == nullptr)
        return std::nullopt;
    std::vector<T> out;
    out.reserve(arr->size());
    for (const auto& element : *arr) {
        if (auto v = convert(element))
            out.push_back(std::move(*v));
        else
            Log::Error(r.Owner(), "key \"" + std::string(key) + "\": element is not " +
                                      std::string(wanted) + " but " +
                                      std::string(json::KindName(element)));
    }
    return out;
}

}  // namespace

std::optional<std::vector<int32_t>> ReadInt32Array(const json::Reader& r, std::string_view key) {
    return ReadArray<int32_t>(r, key, "a 32-bit integer",
                              [](const json::value& v) { return json::ReadInt32(v); });
}

std::optional<std::vector<int64_t>> ReadInt64Array(const json::Reader& r, std::string_view key) {
    return ReadArray<int64_t>(r, key, "an integer",
                              [](const json::value& v) { return json::ReadInt(v); });
}

std::optional<std::vector<std::string>> ReadStringArray(const json::Reader& r,
                                                        std::string_view key) {
    return ReadArray<std::string>(r, key, "a string",
                                  [](const json::value& v) -> std::optional<std::string> {
                                      // if_string() gives null for any other kind. The text is
                                      // copied, so the row does not depend on the JSON value
                                      // staying alive.
                                      if (const auto* s = v.if_string())
                                          return std::string(*s);
                                      return std::nullopt;
                                  });
}

TableCard TableCard::Parse(const json::Reader& r) {
    TableCard row;
    row.id = r.Int32("id");
    row.name = r.String("name");
    row.unlockIslandId = r.Int32("unlockIslandId");
    row.starLevel = r.Int32("starLevel");
    row.grade = r.Int32("grade");
    return row;
}

TableCardPack TableCardPack::Parse(const json::Reader& r) {
    TableCardPack row;
    row.id = r.Int32("id");
    row.name = r.String("name");
    row.unlockIslandId = r.Int32("unlockIslandId");
    row.color = r.String("color");
    row.cards = ReadInt32Array(r, "cards");
    row.rewardItems = ParseItems(r.Array("rewards"), r.Owner());
    // An empty list is turned into nullopt, so a reader that finds rewardItems set can count on at
    // least one item.
    if (row.rewardItems && row.rewardItems->empty())
        row.rewardItems.reset();
    return row;
}

TableCardsForChest TableCardsForChest::Parse(const json::Reader& r) {
    TableCardsForChest row;
    row.boxId = r.Int32("boxId");
    row.costStars = r.Int32("costStars");
    row.cd = r.Int("cd");
    row.maxSkipCDCount = r.Int32("maxSkipCDCount");
    auto range = ReadInt32Array(r, "islandRange");
    // The size is taken after bad elements were dropped, so [3, "x"] counts as one island and
    // fails like an absent key. Elements after the second are ignored.
    if (!range || range->size() < 2) {
        Log::Error(r.Owner(), "key \"islandRange\": expected two islands; the chest row " +
                                  std::to_string(row.boxId) + " opens on no island");
        // Start 1 with end 0 is an empty range: no island is both at least 1 and at most 0, so the
        // row stays in the table but matches nothing.
        row.islandStart = 1;
        row.islandEnd = 0;
    } else {
        row.islandStart = (*range)[0];
        // For example [3, -1] gives 3 to 99999, and [3, 8] gives 3 to 8.
        row.islandEnd = (*range)[1] < 0 ? 99999 : (*range)[1];
    }
    return row;
}

TableGuideDialog TableGuideDialog::Parse(const json::Reader& r) {
    TableGuideDialog row;
    row.id = r.Int32("id");
    row.content = r.String("content");
    row.showOk = r.Bool("showOk");
    row.x = r.Int32("x");
    row.y = r.Int32("y");
    return row;
}

TableIslandExtra TableIslandExtra::Parse(const json::Reader& r) {
    TableIslandExtra row;
    row.id = r.Int32("id");
    row.name = r.String("name");
    row.displayName = r.String("displayName");
    row.front = r.String("front");
    row.background = r.String("background");
    return row;
}

TablePetDes TablePetDes::Parse(const json::Reader& r) {
    TablePetDes row;
    row.petId = r.Int32("petId");
    row.unlockType = r.Int32("unlockType");
    row.unlockValue = r.Int32("unlockValue");
    row.petName = r.String("petName");
    row.contentReward = r.String("contentReward");
    row.contentPercent = r.String("contentPercent");
    row.contentNext = r.String("contentNext");
    row.contentActivation = r.String("contentActivation");
    row.contentUpgrade = r.String("contentUpgrade");
    row.contentSkill = r.String("contentSkill");
    row.contentNextLevel = r.String("contentNextLevel");
    row.contentLevelUp = r.String("contentLevelUp");
    return row;
}

TablePetFun TablePetFun::Parse(const json::Reader& r) {
    TablePetFun row;
    row.activatedTimeFreeFood = r.Int32("activatedTimeFreeFood");
    row.activatedTimeCommFood = r.Int32("activatedTimeCommFood");
    row.cdTimeFreeFood = r.Int32("cdTimeFreeFood");
    if (const auto* list = r.Array("unlockList")) {
        for (const auto& element : *list) {
            if (!element.is_object()) {
                Log::Error(r.Owner(), "key \"unlockList\": element is not an object");
                continue;
            }
            json::Reader e(element.get_object(), r.Owner());
            // The map is keyed by pet, so when a petId occurs twice the later entry replaces the
            // earlier one. An entry without a petId lands under 0.
            row.petUnlockDic[e.Int32("petId")] = {e.String("unlockType"), e.Int32("unlockParam")};
        }
    }
    return row;
}

bool TableFunctionSwitch::isFunctionOpen(std::string_view name) const {
    // The map's std::less<> lets find() take the string_view without building a std::string. A
    // name that is not listed counts as closed.
    auto it = functionMap.find(name);
    return it != functionMap.end() && it->second;
}

}  // namespace tolvaro
