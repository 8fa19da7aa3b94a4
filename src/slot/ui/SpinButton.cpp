/*
 * Gates auto spin through the spin layer and resends the stop trigger on every stop.
 */
#include "slot/ui/SpinButton.h"

#include "slot/HPirateSpinLayer.h"

namespace tolvaro {

void SpinButton::stopAutoSpin() {
    _isAuto = false;
    SendAnim("stop_auto");
}

bool SpinButton::AutoSpinAllowed() const {
    return HPirateSpinLayer::CanAutoSpin();
}

}  // namespace tolvaro
