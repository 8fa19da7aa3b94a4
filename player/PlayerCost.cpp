/*
 * One static flag marks that a scope is open; only the scope that set it holds a part, and only
 * that one clears it.
 */
#include "player/PlayerCost.h"

namespace tolvaro::player {

namespace {

bool& Measuring() {
    static bool measuring = false;
    return measuring;
}

}  // namespace

PlayerCost::PlayerCost() {
    if (Measuring())
        return;
    Measuring() = true;
    _part.emplace("scripted player", FrameCosts::Source::Outside);
}

PlayerCost::~PlayerCost() {
    if (!_part)
        return;
    _part.reset();
    Measuring() = false;
}

}  // namespace tolvaro::player
