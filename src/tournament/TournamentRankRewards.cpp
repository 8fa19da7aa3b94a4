/*
 * Reads the reward tiers into ranges of ranks and answers which reward a rank gets. Parse() checks
 * the tiers one by one, so a bad one costs only itself, and it keeps the row count in step with
 * the furthest range. rowOf() searches the ranges on demand, and rows() expands them through
 * rowOf() for callers that want a full list.
 */
#include "tournament/TournamentRankRewards.h"

#include <algorithm>
#include <boost/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentRankRewards";
// More places than any group holds; a tier past them is cut there, so a wrong "rankEnd"
// cannot make the boards list millions of rows.
constexpr int32_t kMaxPlaces = 10000;

// Nullopt means there is no reward array, which makes Parse() drop the tier; an empty array is a
// valid, empty reward. Entries that do not parse as items are left out.
std::optional<std::vector<Item>> RewardOf(const json::Reader& r) {
    const boost::json::array* list = r.Array("reward");
    if (!list)
        return std::nullopt;
    std::vector<Item> items;
    for (const boost::json::value& v : *list)
        if (auto item = Item::Parse(&v, kTag))
            items.push_back(std::move(*item));
    return items;
}

}  // namespace

TournamentRankRewards TournamentRankRewards::Parse(const boost::json::array* tiers) {
    TournamentRankRewards out;
    if (!tiers)
        return out;
    for (size_t i = 0; i < tiers->size(); ++i) {
        const boost::json::object* tier = (*tiers)[i].if_object();
        if (!tier) {
            Log::Error(kTag, "Parse(): tier " + std::to_string(i) + " is no object");
            continue;
        }
        json::Reader r(*tier, kTag);
        const int32_t begin = r.Int32("rankBegin");
        const int32_t end = r.Int32("rankEnd");
        std::optional<std::vector<Item>> reward = RewardOf(r);
        if (!reward) {
            Log::Error(kTag, "Parse(): tier " + std::to_string(i) + " has no reward");
            continue;
        }
        // Tested before the range check, which -1 would fail. "rankBegin" plays no part here, and
        // a later tier of this kind replaces an earlier one.
        if (end == -1) {
            out._normalReward = std::move(reward);
            continue;
        }
        if (begin < 1 || end < begin) {
            Log::Error(kTag, "Parse(): tier " + std::to_string(i) + " names places " +
                                 std::to_string(begin) + " to " + std::to_string(end));
            continue;
        }
        if (begin > kMaxPlaces) {
            Log::Error(kTag, "Parse(): tier " + std::to_string(i) + " begins at place " +
                                 std::to_string(begin));
            continue;
        }
        // Places 11 to 5000 become ranks 10 to 4999 and need 5000 rows; an end of 20000 is cut to
        // 10000.
        const int32_t last = std::min(end, kMaxPlaces);
        out._tiers.push_back({begin - 1, last - 1, std::move(*reward)});
        // The maximum is kept because tiers may come in any order.
        out._rowCount = std::max(out._rowCount, last);
    }
    return out;
}

const std::vector<Item>* TournamentRankRewards::rowOf(int32_t rank) const {
    if (rank < 0 || rank >= _rowCount)
        return nullptr;
    // Tiers are tried in parsed order, so where ranges overlap the earlier one wins.
    for (const Tier& tier : _tiers)
        if (rank >= tier.firstRank && rank <= tier.lastRank)
            return &tier.reward;
    return nullptr;
}

// Builds a copy per row, so a wide tier is repeated for each of its ranks; rowOf() serves a single
// rank without that cost.
std::vector<std::vector<Item>> TournamentRankRewards::rows() const {
    std::vector<std::vector<Item>> list;
    list.reserve(static_cast<size_t>(_rowCount));
    for (int32_t rank = 0; rank < _rowCount; ++rank) {
        const std::vector<Item>* row = rowOf(rank);
        list.push_back(row ? *row : std::vector<Item>{});
    }
    return list;
}

}  // namespace tolvaro
