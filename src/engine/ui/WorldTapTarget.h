#pragma once

#include "engine/Component.h"

namespace tolvaro {

// An object of the world (not of the interface) that takes taps: a touch released over the
// node's BoxCollider2D, seen through the main camera, calls OnWorldTap. A screen, popup or
// button under the finger takes the touch instead, so a tap never goes through the interface
// to the world behind it.
class WorldTapTarget : public Component {
  protected:
    void Update() override;
    virtual void OnWorldTap() = 0;
};

}  // namespace tolvaro
