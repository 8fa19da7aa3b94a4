/*
 * Keeps the pack's counters as one JSON text in the player's storage. Load() begins with a default
 * record and returns it untouched if the text is empty or not a record; Store() writes the whole
 * record, replacing the old text.
 */
#include "store/AchievementPackData.h"

#include <boost/json.hpp>

#include "core/LocalStorage.h"

namespace tolvaro {

AchievementPackData AchievementPackData::Load() {
    AchievementPackData data;
    const std::string text = LocalStorage::GetString(kKey, "", LocalStorage::Scope::Player);
    if (text.empty())
        return data;
    auto parsed = json::Parse(text, "AchievementPackData");
    const json::object* obj =
        parsed ? json::RecordObject(&*parsed, "AchievementPackData") : nullptr;
    if (obj == nullptr)
        return data;
    json::Reader r(*obj, "AchievementPackData");
    // These names must match those in ToJson(). A field added to only one of the two would be lost
    // between Store() and the next Load().
    data.islandId = r.Int32("islandId");
    data.expireTime = r.Int("expireTime");
    data.totalPop = r.Int32("totalPop");
    data.todayPop = r.Int32("todayPop");
    data.lastShowTime = r.Int("lastShowTime");
    data.purchaseCount = r.Int32("purchaseCount");
    return data;
}

void AchievementPackData::Store() const {
    LocalStorage::SetString(kKey, boost::json::serialize(ToJson()), LocalStorage::Scope::Player);
}

json::object AchievementPackData::ToJson() const {
    return {{"islandId", islandId},         {"expireTime", expireTime},
            {"totalPop", totalPop},         {"todayPop", todayPop},
            {"lastShowTime", lastShowTime}, {"purchaseCount", purchaseCount}};
}

}  // namespace tolvaro
