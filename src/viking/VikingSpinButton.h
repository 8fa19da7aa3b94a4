#pragma once

#include "slot/ui/ReelSpinButton.h"

namespace tolvaro {

// The viking slot's spin button: held for 0.9 s while the coins still cover the bet, it turns
// automatic spinning on. The animator triggers it sends ("spin_down", "spin_up", "start_auto",
// "direct_auto", "stop_auto") are each sent only when they differ from the last one.
class VikingSpinButton : public ReelSpinButton {
  public:
    VikingSpinButton() : ReelSpinButton(false) {}
};

}  // namespace tolvaro
