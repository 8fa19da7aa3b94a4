/*
 * Turns activity records in JSON into ActivityData values. Parse() reads the fields common to all
 * records first, then uses activityType to choose which further fields to read; the rest keep
 * their defaults. ParseActivityList() runs it over an array and keeps what could be read, so one
 * bad record does not cost the others.
 */
#include "model/ActivityData.h"

#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kOwner = "ActivityData";

// A missing list gives nullopt while an empty one gives an empty vector, so callers can tell them
// apart. Unreadable elements are dropped and later ones move up: if the second of three fails, the
// third ends up at index 1.
std::optional<std::vector<int32_t>> IntList(const json::Reader& r, std::string_view key) {
    const json::array* arr = r.Array(key);
    if (arr == nullptr)
        return std::nullopt;
    std::vector<int32_t> out;
    for (const json::value& v : *arr) {
        if (auto n = json::ReadInt32(v))
            out.push_back(*n);
        else
            Log::Error(kOwner, std::string("element of \"") + std::string(key) + "\" skipped");
    }
    return out;
}

// Returns a copy, so the result stays valid after the parsed document is gone.
std::optional<json::object> ObjectOf(const json::Reader& r, std::string_view key) {
    if (const json::object* o = r.Object(key))
        return *o;
    return std::nullopt;
}

}  // namespace

std::optional<ActivityData> ActivityData::Parse(const json::value& v) {
    // Null is taken as "no activity" and passes silently; other values that are not objects are
    // logged.
    if (v.is_null())
        return std::nullopt;
    if (!v.is_object()) {
        Log::Error(kOwner, std::string("Parse(): expected an object, found ") +
                               std::string(json::KindName(v)));
        return std::nullopt;
    }
    json::Reader r(v.get_object(), kOwner);
    ActivityData d;
    d.activityId = r.Int32("activityId");
    d.activityType = r.Int32("activityType");
    // Only status 1 means open. For types 1 and 2 the collect bar can still override this below.
    d.isOpen = r.Int32("activityStatus") == 1;
    d.islandId = r.Int32("islandId");
    d.startTime = r.Int("startTime");
    d.endTime = r.Int("endTime");

    switch (d.activityType) {
        case 1:
        case 2:
        case 3:
            d.collectionSymbolId = r.Int32("collectionSymbolId");
            d.collectCount = r.Int32("collectCount");
            d.collectMax = r.Int32("collectMax");
            d.collectRewardIndex = r.Int32("activityRewardIndex");
            d.awardClaimStatus = r.Int32("awardClaimStatus");
            d.activityRank = r.Int32("activityRank", -1);  // not sent: not ranked
            d.rankGroupName = r.OptString("rankGroupName");
            d.rankIndexOfGroup = r.Int32("rankIndexOfGroup");
            // Type 3 shares the collecting and ranking fields but has neither the boom fields nor
            // the full-bar rule. For types 1 and 2, a bar at 50 of 50 with status 0 comes out
            // open, while 49 of 50 follows the status.
            if (d.activityType != 3) {
                // A full collect bar stays open for its last claim whatever the status says.
                if (d.collectCount >= d.collectMax)
                    d.isOpen = true;
                if (r.Has("boomSchedule"))
                    d.boomSchedule = ObjectOf(r, "boomSchedule");
                d.boomClaimCount = r.Int32("boomClaimCount");
            }
            break;
        case 4:
            d.tierIndex = r.Int32("tierIndex");
            d.buyCounts = IntList(r, "buyCounts");
            break;
        case 5:
            d.productIndex = r.Int32("productIndex");
            d.buyCounts = IntList(r, "buyCounts");
            break;
        case 16:
            d.bubbles = ParseItems(r.Value("bubbles"), kOwner);
            break;
        case 17:
            d.buyCount = r.Int32("buyCount");
            break;
        case 18:
            d.stage = r.Int32("stage");
            d.items = ParseItems(r.Value("items"), kOwner);
            d.bestRewardIndex = r.Int32("bestRewardIndex");
            d.rewardItems = ParseItems(r.Value("rewardItems"), kOwner);
            // Index 0 is a real position, so -1 stands for a value that was not sent.
            d.lastItemIndex = r.Int32("lastItemIndex", -1);
            d.reviveCoins = r.Int("reviveCoins");
            d.guid = r.Int("guid");
            break;
        case 21:
            d.questIndex = r.Int32("questIndex");
            d.questParam = r.Int("questParam");
            d.lastSpinTime = r.Int("lastSpinTime");
            d.questSpinCount = r.Int32("questSpinCount");
            d.questsName = r.OptString("questsName");
            d.guid = r.Int("guid");
            d.freeItemsClaimed = r.Int32("freeItemsClaimed");
            break;
        case 22:
            d.rewardIslandId = r.Int32("rewardIslandId");
            break;
        case 23:
            d.passActive = r.Int32("passActive");
            // The same field as for types 1 to 3, but here it has no effect on isOpen.
            d.collectCount = r.Int32("collectCount");
            d.claimedFreeRewardIndexes = IntList(r, "claimedFreeRewardIndexes");
            d.claimedPassRewardIndexes = IntList(r, "claimedPassRewardIndexes");
            // Unlike boomSchedule, a missing map becomes an empty object, so for this type "not
            // sent" and "empty" look the same.
            d.passQuestInfoMap = ObjectOf(r, "passQuestInfoMap").value_or(json::object{});
            d.refreshTime = r.Int("refreshTime");
            d.bonusBankSpins = r.Int32("bonusBankSpins");
            break;
        // An unknown type is no error: the record is returned with its common fields, so callers
        // have to look at activityType before using any others.
        default:
            break;
    }
    return d;
}

// A missing or null list is an ordinary empty result, while any other kind of value is logged.
// Records that Parse() rejects are left out, so three elements with one null give two entries, and
// positions need not match those in the JSON.
std::vector<ActivityData> ParseActivityList(const json::value* v) {
    std::vector<ActivityData> out;
    if (v == nullptr || v->is_null())
        return out;
    const json::array* arr = v->if_array();
    if (arr == nullptr) {
        Log::Error(kOwner, std::string("list: expected an array, found ") +
                               std::string(json::KindName(*v)));
        return out;
    }
    for (const json::value& element : *arr) {
        if (auto d = ActivityData::Parse(element))
            out.push_back(std::move(*d));
    }
    return out;
}

}  // namespace tolvaro
