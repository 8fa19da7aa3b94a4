#pragma once

#include <cstdint>
#include <vector>

#include "model/CollectItem.h"

namespace tolvaro {

// The arithmetic of the tournament's progress bar: the "stage" sizes cut the sections into
// groups of at most three, and the bar shows the group holding the next unclaimed section r,
// its boxes placed at their sections' points and a fill between them.
struct TournamentProgressGroup {
    // The group's sections in order (empty once every section is claimed, or when the stage
    // sizes end before r).
    std::vector<CollectItem> sections;
    // Box picture number (1 to 3) of each section.
    std::vector<int32_t> boxPictures;
    // One past the group's last section; 0 for an empty group.
    int32_t lastRewardIndex = 0;

    bool empty() const { return sections.empty(); }

    static TournamentProgressGroup Of(const std::vector<CollectItem>& all,
                                      const std::vector<int32_t>& stageBox, int32_t r);
    // Each box's place along the bar in percent; the last box is at 100.
    std::vector<float> percents(const std::vector<CollectItem>& all) const;

    struct Fill {
        // 0 to 1 inside a group; 100 (a full bar) for an empty group.
        float value = 0;
        // The box the fill heads for.
        int32_t boxIndex = 0;
    };
    // The fill for `points`, never past section r's points.
    Fill fill(const std::vector<CollectItem>& all, int32_t points, int32_t r) const;
};

// Seconds a fill animation takes from `from` to `to` (fill amounts 0 to 1).
double TournamentFillSeconds(float from, float to);

}  // namespace tolvaro
