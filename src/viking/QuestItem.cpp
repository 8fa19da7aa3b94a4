/*
 * Builds a quest from its JSON record, reading the fields through a reader that carries the
 * owner's name.
 */
#include "viking/QuestItem.h"

#include "model/MessageReaders.h"

namespace tolvaro {

std::optional<QuestItem> QuestItem::Parse(const json::value* node, std::string_view owner) {
    const json::object* obj = json::RecordObject(node, owner);
    if (obj == nullptr)
        return std::nullopt;
    json::Reader r(*obj, owner);
    QuestItem quest;
    quest.index = r.Int32("index");
    quest.questType = static_cast<QuestType>(r.Int32("questType"));
    quest.questParam = r.Int("questParam");
    if (const json::array* bets = r.Array("betList"))
        for (const json::value& b : *bets) {
            // A bet may be stored as a signed, unsigned or floating number. A floating one counts
            // only when whole: 2000.0 is taken as 2000, while 2.5 and entries that are not numbers
            // are left out.
            if (const auto v = b.if_int64())
                quest.betList.push_back(*v);
            else if (const auto u = b.if_uint64())
                quest.betList.push_back(static_cast<int64_t>(*u));
            else if (const auto d = b.if_double(); d && *d == static_cast<double>(int64_t(*d)))
                quest.betList.push_back(static_cast<int64_t>(*d));
        }
    quest.rewardList = msg::Items(r, "reward");
    return quest;
}

}  // namespace tolvaro
