/*
 * Converts rewards between JSON and Reward, and sums their items by type. ParseRewards hands each
 * array element to Reward::Parse, which reads the fields through a json::Reader and leaves the
 * items to ParseItems. toJson writes the same five keys that Parse reads.
 */
#include "model/Reward.h"

#include "engine/Log.h"

namespace tolvaro {

std::optional<Reward> Reward::Parse(const json::value* v, std::string_view owner) {
    if (v == nullptr)
        return std::nullopt;
    return Parse(*v, owner);
}

std::optional<Reward> Reward::Parse(const json::value& v, std::string_view owner) {
    if (v.is_null())
        return std::nullopt;
    if (!v.is_object()) {
        Log::Error(owner, std::string("reward: expected an object, found ") +
                              std::string(json::KindName(v)));
        return std::nullopt;
    }
    json::Reader r(v.get_object(), owner);
    Reward reward;
    reward.id = r.Int("id");
    reward.items = ParseItems(r.Array("items"), owner);
    // The number is cast without a range check, so a reason outside the enumerators is kept as
    // sent and toJson writes it back.
    reward.reason = static_cast<RewardReason>(r.Int32("reason"));
    reward.time = r.Int("time");
    if (const auto* data = r.Object("data"))
        reward.data = *data;
    return reward;
}

json::object Reward::toJson() const {
    json::object o;
    o["id"] = id;
    // A missing list is written as null and an empty one as [], which keeps the two apart.
    o["items"] = items ? json::value(ItemsToJson(*items)) : json::value(nullptr);
    o["reason"] = static_cast<int32_t>(reason);
    o["time"] = time;
    o["data"] = data ? json::value(*data) : json::value(nullptr);
    return o;
}

int64_t Reward::getItemCount(ItemType type) const {
    int64_t sum = 0;
    if (!items)
        return 0;
    for (const auto& item : *items) {
        if (item.itemType == type)
            sum += item.itemCount;
    }
    return sum;
}

std::optional<std::vector<Reward>> ParseRewards(const json::array* arr, std::string_view owner) {
    if (arr == nullptr)
        return std::nullopt;
    std::vector<Reward> out;
    out.reserve(arr->size());
    for (const auto& element : *arr) {
        // Elements that give no reward are left out, so the result can be shorter than the input:
        // an object, a null and a 7 give one reward, and of the two dropped only the 7 is logged.
        if (auto reward = Reward::Parse(element, owner))
            out.push_back(std::move(*reward));
    }
    return out;
}

}  // namespace tolvaro
