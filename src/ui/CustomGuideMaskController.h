#pragma once

#include <functional>

#include "engine/Component.h"

namespace tolvaro {

// A feature's own guide mask that forwards one action: the spin step's mask passes a tap on
// its spin button to the slot.
class CustomGuideMaskController : public Component {
  public:
    std::function<void()> OnClickSpin;

    void OnSpin() {
        if (OnClickSpin)
            OnClickSpin();
    }

    // Binds the template's "SpinButton" to OnSpin; called once the mask is built.
    void Bind();
};

}  // namespace tolvaro
