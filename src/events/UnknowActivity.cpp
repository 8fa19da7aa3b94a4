/*
 * Answers whether an event of an unrecognised type is open, from the player's island and the
 * server clock.
 */
#include "events/UnknowActivity.h"

#include "net/LoginManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

bool UnknowActivity::isOpen() const {
    // Without a profile the island is unknown, so the event counts as closed.
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return false;
    if (HProfileManager::Instance().IslandId() < _openIsland)
        return false;
    const int64_t now = LoginManager::Instance().getServerTime();
    // A permanent event (negative end) stays open.
    return _startTime <= now && (_endTime < 0 || now < _endTime);
}

}  // namespace tolvaro
