/*
 * Works out how large a reward tip is and where a tip stands relative to a touched point.
 * RewardTipSize chooses the content and its size from the items; the Place functions turn a size
 * and a point into pivots, arrow offsets and a world position by way of two shared rules, one per
 * axis. ApplyPosition then writes such a position to the tip's node in UI units. No state is kept
 * between calls.
 */
#include "ui/TipLayout.h"

#include "engine/Node.h"

namespace tolvaro {
namespace {

// The horizontal rule shared by the tips: flip towards the middle near either edge.
void PlaceHorizontally(TipLayout::Placement& p, float halfWidth, float arrowX, float x) {
    // With a half-width of 220 at x = 150 the sum is 370, past 320, so pivot 0.9 puts most of the
    // tip left of the point. The right edge is tested first and wins when a tip is too wide for
    // both sides.
    if (halfWidth + x >= TipLayout::HalfWidth) {
        p.arrowX = arrowX;
        p.pivotX = 0.9f;
    } else if (x - halfWidth <= -TipLayout::HalfWidth) {
        p.arrowX = -arrowX;
        p.pivotX = 0.1f;
    } else {
        p.pivotX = 0.5f;
    }
}

// The vertical rule: below the point when the tip would reach the top limit, else above it.
void PlaceVertically(TipLayout::Placement& p, float height, float arrowY, float offset,
                     TipLayout::Point fromPos) {
    p.position = fromPos;
    // The point is in world units and the height in UI units, hence the factor. For a height of
    // 120, y = 4 gives 520 and the tip goes below; y = 3 gives 420 and it stays above.
    if (TipLayout::UnitsPerWorldUnit * fromPos.y + height >= TipLayout::TopLimit) {
        p.position.y = fromPos.y - offset;
        p.arrowFlipped = true;
        p.arrowY = arrowY;
        p.pivotY = 1;
    } else {
        p.position.y = fromPos.y + offset;
        p.arrowY = -arrowY;
        p.pivotY = 0;
    }
}

}  // namespace

TipLayout::RewardTipContent TipLayout::RewardTipSize(const std::vector<Item>& items,
                                                     const BoxContentsLookup& boxContents,
                                                     bool hasWildCardLine) {
    RewardTipContent content;
    for (const Item& item : items) {
        if (item.itemType == ItemType::WildCard) {
            content.kind = RewardTipContent::Kind::WildCard;
            content.width = 426;
            content.height = 200;
            return content;
        }
        if (item.itemType != ItemType::Box)
            continue;
        std::optional<std::vector<BoxContent>> contents;
        if (boxContents)
            contents = boxContents(item.itemId);
        // An empty lookup function, a box the lookup doesn't know and a box without contents are
        // all treated alike here.
        if (!contents || contents->empty()) {
            content.kind = RewardTipContent::Kind::EmptyBox;
            content.width = 180;
            content.height = 146;
            return content;
        }
        content.kind = RewardTipContent::Kind::BoxContents;
        content.boxId = item.itemId;
        content.boxContents = std::move(*contents);
        // The contents were moved into the result above, so the count must come from there and not
        // from the local. One content gives 110 + 90 = 200, two give 220 + 40 = 260.
        content.width = BoxRowWidth(content.boxContents.size());
        content.height = 146;
        if (hasWildCardLine) {
            for (const BoxContent& c : content.boxContents)
                if (c.wildCardChance > 0)
                    content.wildCardChance = c.wildCardChance;
            // The taller size makes room for the chance line and is used only when there is a
            // chance to print.
            if (content.wildCardChance)
                content.height = 250;
        }
        return content;
    }
    content.kind = RewardTipContent::Kind::Items;
    // Three items give 270 + 40 = 310; an empty list gives 90, the padding alone.
    content.width = ItemRowWidth(items.size());
    content.height = 146;
    return content;
}

TipLayout::Placement TipLayout::PlaceRewardTip(float width, float height, Point fromPos,
                                               float heightOffset) {
    Placement p;
    // Pivot 0.9 lies 0.4 of the width away from the centre, so an arrow offset of 0.4 * width
    // keeps the arrow at the touched point. The two numbers must change together.
    PlaceHorizontally(p, width / 2, 0.4f * width, UnitsPerWorldUnit * fromPos.x);
    PlaceVertically(p, height, height / 2, heightOffset, fromPos);
    return p;
}

TipLayout::Placement TipLayout::PlaceRewardDetailTip(float width, Point fromPos,
                                                     float heightOffset) {
    return PlaceRewardTip(width, 146, fromPos, heightOffset);
}

TipLayout::Placement TipLayout::PlaceTextTip(Point fromPos) {
    Placement p;
    // The same proportions for the fixed bubble: 220 is half of 440, 176 is 0.4 of it, and the
    // arrow's 60 is half the height of 120.
    PlaceHorizontally(p, 220, 176, UnitsPerWorldUnit * fromPos.x);
    PlaceVertically(p, 120, 60, 0.3f, fromPos);
    return p;
}

void TipLayout::ApplyPosition(Node& tip, Point worldPos) {
    tip.transform().position = {UnitsPerWorldUnit * worldPos.x, UnitsPerWorldUnit * worldPos.y,
                                UnitsPerWorldUnit * worldPos.z};
}

}  // namespace tolvaro
