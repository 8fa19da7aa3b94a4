/*
 * Turns stage, cup and cell numbers into positions, scales and sizes, and orders items for the
 * revive list. The functions keep no state, so the same arguments give the same result and they
 * can be called in any order.
 */
#include "voyage/VoyageLayout.h"

#include <algorithm>
#include <cmath>

namespace tolvaro {
namespace {

// Vertical offsets of the four cups, which stand on a tilted table.
constexpr float kAnimOffsetY[4] = {2.5f, 1, 0, 1};
constexpr float kSemiMajorAxis = 200;
constexpr float kSemiMinorAxis = 115;
constexpr float kPosOffsetY = 35;

}  // namespace

// Adding 3 before the division rounds up: 10 stages give 13 / 4 = 3 sections.
int VoyageLayout::sectionCount(int32_t stageLength) {
    if (stageLength <= 0)
        return 0;
    return (stageLength + kStagesPerSection - 1) / kStagesPerSection;
}

// Any index wraps into 0 to 3, negatives too: -1 becomes 3. Cup 0 stands at the back at (0,
// 152.5), cup 1 at (200, 36), cup 2 in front at (0, -80) and cup 3 at (-200, 36). Rounding sine
// and cosine removes the tiny remainders that quarter turns leave in floating point.
Vector3 VoyageLayout::cupPosition(int index) {
    const int i = ((index % 4) + 4) % 4;
    const double angle = i * M_PI / 2;
    const float x = kSemiMajorAxis * static_cast<float>(std::nearbyint(std::sin(angle)));
    const float y = kAnimOffsetY[i] + kPosOffsetY +
                    kSemiMinorAxis * static_cast<float>(std::nearbyint(std::cos(angle)));
    return {x, y, 0};
}

float VoyageLayout::cupScale(int index) {
    switch (index) {
        case 0:
            return 0.8f;
        case 2:
            return 1.0f;
        default:
            return 0.9f;
    }
}

// Cells are 105 apart across and 90 up. Three cells stand at x -105, 0 and 105; cell 5 of 7 starts
// the second row at (-210, 90).
Vector3 VoyageLayout::bankCellPosition(int index, int count) {
    const int c = std::max(1, std::min(count, kBankRow));
    const float x = ((index % c) - c * 0.5f + 0.5f) * (kCellWidth + kSpacingX);
    const float y = kCellHeight * 0.5f + (index / kBankRow) * (kCellHeight + kSpacingY) - 40;
    return {x, y, 0};
}

// Five cells give one row and 100, six give two rows and 190.
float VoyageLayout::bankBoardHeight(int cells) {
    if (cells <= 4)
        return 0;
    const int rows = (cells + kBankRow - 1) / kBankRow;
    return rows * 90.0f + 10;
}

int VoyageLayout::revivePriority(ItemType type) {
    switch (type) {
        case ItemType::Coin:
            return 9700;
        case ItemType::Spins:
            return 9800;
        case ItemType::Box:
            return 9600;
        case ItemType::RandomCard:
            return 9900;
        case ItemType::DynamicCard:
            return 111;
        case ItemType::WildCard:
            return 10000;
        case ItemType::ItemToActivity:
            return 9500;
        default:
            return static_cast<int>(type) + 100;
    }
}

// The stable sort keeps items of equal priority in the order they were passed.
std::vector<Item> VoyageLayout::sortForRevive(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return revivePriority(a.itemType) > revivePriority(b.itemType);
    });
    return items;
}

}  // namespace tolvaro
