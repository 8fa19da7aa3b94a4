#pragma once

#include "engine/Object.h"
#include "slot/ui/ReelSpinButton.h"

namespace tolvaro {

class Image;

// The big button under the slot: holding it turns auto spin on once the player's island allows
// it, and a touch that something of the interface drawn over it takes does not press it. The
// slot manager re-skins its pictures; stopping auto spin always sends its trigger again.
class SpinButton : public ReelSpinButton {
  public:
    SpinButton() : ReelSpinButton(true) {}

    Handle<Image> spinBack;
    Handle<Image> spinFront;

    void stopAutoSpin() override;

  protected:
    bool AutoSpinAllowed() const override;
};

}  // namespace tolvaro
