/*
 * Turns section thresholds, earned points and the index of the next section into what the bar
 * draws. Of() cuts out the group that holds that index, percents() places its boxes between the
 * points before the group and those of its last section, and fill() interpolates between those
 * places. percents() and fill() need the same full list that Of() was given, because they also
 * read sections outside the group.
 */
#include "tournament/TournamentProgressModel.h"

#include <algorithm>
#include <cmath>

namespace tolvaro {

TournamentProgressGroup TournamentProgressGroup::Of(const std::vector<CollectItem>& all,
                                                    const std::vector<int32_t>& stageBox,
                                                    int32_t r) {
    TournamentProgressGroup group;
    const auto count = static_cast<int32_t>(all.size());
    int32_t start = 0;
    for (int32_t size : stageBox) {
        if (size <= 0)
            continue;
        const int32_t end = start + size;
        // Stages are half-open ranges [start, end). With eight sections, sizes {3, 3, 2} and r =
        // 4, the first stage ends at 3 and is passed over; the second gives sections 3 to 5 and
        // lastRewardIndex 6.
        if (end > r) {
            if (r < 0 || r >= count)
                break;
            for (int32_t k = start; k < end && k < count; ++k) {
                group.sections.push_back(all[static_cast<size_t>(k)]);
                // Counts along the whole list, not within the group: after a first stage of two,
                // the next group starts with picture 3.
                group.boxPictures.push_back((k % 3) + 1);
            }
            group.lastRewardIndex = std::min(end, count);
            break;
        }
        start = end;
    }
    return group;
}

std::vector<float> TournamentProgressGroup::percents(const std::vector<CollectItem>& all) const {
    std::vector<float> list;
    if (sections.empty())
        return list;
    const int32_t first = sections.front().rewardIndex;
    // The points of the section before the group are its 0%. With 100 before it and sections at
    // 150, 200 and 300, the boxes stand at 25, 50 and 100.
    const int32_t base = first <= 0 || first > static_cast<int32_t>(all.size())
                             ? 0
                             : all[static_cast<size_t>(first - 1)].collectCount;
    const int32_t top = sections.back().collectCount;
    for (const CollectItem& s : sections)
        list.push_back(top > base ? static_cast<float>(s.collectCount - base) /
                                        static_cast<float>(top - base) * 100.0f
                                  : 100.0f);
    list.back() = 100.0f;
    return list;
}

TournamentProgressGroup::Fill TournamentProgressGroup::fill(const std::vector<CollectItem>& all,
                                                            int32_t points, int32_t r) const {
    Fill out;
    if (sections.empty()) {
        out.value = 100;
        return out;
    }
    const std::vector<float> percent = percents(all);
    const int32_t firstNeed = sections.front().collectCount;
    int32_t start = 0;
    for (const CollectItem& s : all) {
        if (s.collectCount >= firstNeed)
            break;
        start = s.collectCount;
    }
    int32_t target = points;
    if (r >= 0 && r < static_cast<int32_t>(all.size()))
        target = std::min(target, all[static_cast<size_t>(r)].collectCount);
    int32_t previous = start;
    float result = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const int32_t t = sections[i].collectCount;
        if (t >= target) {
            out.boxIndex = static_cast<int32_t>(i);
            // In the same example, 175 points with r at the 200 section lie half way from 150 to
            // 200, so the value is 0.25 + 0.5 * 0.25 = 0.375.
            const float span = percent[i] / 100.0f - result;
            out.value = t > previous ? result + static_cast<float>(target - previous) /
                                                    static_cast<float>(t - previous) * span
                                     : percent[i] / 100.0f;
            // Points below the group's start would give a negative share; this holds the bar at 0
            // instead.
            out.value = std::max(out.value, result);
            return out;
        }
        previous = t;
        result = percent[i] / 100.0f;
    }
    out.boxIndex = static_cast<int32_t>(sections.size()) - 1;
    out.value = result;
    return out;
}

// The square root lets long moves run faster: 0 to 1 takes 38/60 s, 0 to 0.25 takes 23/60 s, and
// no distance at all still 8/60 s.
double TournamentFillSeconds(float from, float to) {
    const double delta = std::abs(static_cast<double>(to) - static_cast<double>(from));
    return (3.0 * std::sqrt(100.0 * delta) + 8.0) / 60.0;
}

}  // namespace tolvaro
