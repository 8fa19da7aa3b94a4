/*
 * Turns one JSON node into a gift. A missing or null node gives nothing without a log line,
 * another non-object is logged first, and item and sender are parsed by their own types.
 */
#include "social/Gift.h"

#include "engine/Log.h"

namespace tolvaro {

std::optional<Gift> Gift::Parse(const json::value* node, std::string_view owner) {
    if (!node || node->is_null())
        return std::nullopt;
    if (!node->is_object()) {
        Log::Error(owner, "Parse(): not an object but " + std::string(json::KindName(*node)));
        return std::nullopt;
    }
    json::Reader r(*node, owner);
    Gift gift;
    gift.id = r.Int("id");
    gift.item = Item::Parse(r.Value("item"), "Gift.item");
    gift.sender = HPlayer::Parse(r.Value("sender"), "Gift.sender");
    gift.time = r.Int("time");
    return gift;
}

}  // namespace tolvaro
