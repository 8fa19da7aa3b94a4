/*
 * Builds a gift from a JSON object; the item and the sender are parsed by their own types and may
 * each be absent while the gift is still returned.
 */
#include "model/Gift.h"

namespace tolvaro {

std::optional<Gift> Gift::Parse(const json::value* node, std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    Gift gift;
    gift.id = r.Int("id");
    gift.item = Item::Parse(r.Value("item"), "Gift.item");
    gift.sender = HPlayer::Parse(r.Value("sender"), "Gift.sender");
    gift.time = r.Int("time");
    return gift;
}

}  // namespace tolvaro
