#pragma once

#include "model/TargetInfo.h"

namespace tolvaro {

class UIPopupBase;

namespace social {
// Takes the player to `target`'s island through the scene switcher (nothing while there is
// none). `fromPopup` (none from a leaderboard row) hides while the visit shows and comes back
// after.
void SwitchToVisit(const TargetInfo& target, UIPopupBase* fromPopup);
}  // namespace social

}  // namespace tolvaro
