#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

// The rank rewards of a tournament as the server's tiers give them: one reward per range of
// places, kept as ranges (a tier of places 11 to 5000 is one entry, not 4990 copies), and the
// normal reward of every place past the ranked tiers. Ranks count from 0 (first place).
class TournamentRankRewards {
  public:
    // A tier's places in ranks from 0, both ends included.
    struct Tier {
        int32_t firstRank = 0;
        int32_t lastRank = 0;
        std::vector<Item> reward;
    };

    // The "tournamentRewards" array of {"rankBegin", "rankEnd", "reward"} (places from 1;
    // "rankEnd" -1 is the normal reward). A tier that is no object, has no reward array or names
    // no place is logged and left out; places that no tier covers have no row.
    static TournamentRankRewards Parse(const boost::json::array* tiers);

    // One past the last ranked place: the number of rows the boards show.
    int32_t rowCount() const { return _rowCount; }
    // The reward of `rank`; null past the rows, below 0 or in a place no tier covers.
    const std::vector<Item>* rowOf(int32_t rank) const;
    const std::optional<std::vector<Item>>& normalReward() const { return _normalReward; }
    const std::vector<Tier>& tiers() const { return _tiers; }
    // Every row in rank order, a place no tier covers as an empty row.
    std::vector<std::vector<Item>> rows() const;

  private:
    std::vector<Tier> _tiers;
    std::optional<std::vector<Item>> _normalReward;
    int32_t _rowCount = 0;
};

}  // namespace tolvaro
