#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/Item.h"

namespace tolvaro {

class Node;

// Sizes and placement of the tips. A positioned tip stands beside the touched point (a world
// position) with an arrow pointing at it, and flips to stay on the screen: world units are 100
// UI units, the screen's half-width is 320 UI units and its top limit 518.
class TipLayout {
  public:
    static constexpr float UnitsPerWorldUnit = 100;
    static constexpr float HalfWidth = 320;
    static constexpr float TopLimit = 518;

    struct Point {
        float x = 0;
        float y = 0;
        float z = 0;
        bool operator==(const Point&) const = default;
    };

    struct Placement {
        float pivotX = 0.5f;
        float pivotY = 0;
        std::optional<float> arrowX;  // absent: the arrow keeps its template place
        float arrowY = 0;
        bool arrowFlipped = false;  // the tip hangs below the point, arrow turned upwards
        Point position;             // the tip's world position
    };

    // One content of a random box, as the box table lists it.
    struct BoxContent {
        ItemType itemType = ItemType::Coin;
        int64_t value = 0;
        double wildCardChance = 0;
    };
    using BoxContentsLookup = std::function<std::optional<std::vector<BoxContent>>(int32_t boxId)>;

    // What a reward tip shows and how big it is.
    struct RewardTipContent {
        enum class Kind { WildCard, EmptyBox, BoxContents, Items };
        Kind kind = Kind::Items;
        float width = 0;
        float height = 0;
        // The box whose contents are shown (Kind::BoxContents).
        std::optional<int32_t> boxId;
        std::vector<BoxContent> boxContents;
        // The wild-card chance line: shown when a content has a chance above 0 (the
        // last such content's chance).
        std::optional<double> wildCardChance;
    };

    // The first wild card or box among the items decides; otherwise one cell per item.
    static RewardTipContent RewardTipSize(const std::vector<Item>& items,
                                          const BoxContentsLookup& boxContents,
                                          bool hasWildCardLine);
    // Width of a row of n reward cells (90 each) or box cells (110 each).
    static float ItemRowWidth(size_t n) { return 90.0f * n + (n > 1 ? 40.0f : 90.0f); }
    static float BoxRowWidth(size_t n) { return 110.0f * n + (n > 1 ? 40.0f : 90.0f); }

    static Placement PlaceRewardTip(float width, float height, Point fromPos, float heightOffset);
    static Placement PlaceRewardDetailTip(float width, Point fromPos, float heightOffset);
    // The text tip with arrow (a fixed 440-unit-wide bubble).
    static Placement PlaceTextTip(Point fromPos);

    // Puts a tip (a child of the tips layer, which sits at the world origin) at a world point.
    static void ApplyPosition(Node& tip, Point worldPos);
};

}  // namespace tolvaro
