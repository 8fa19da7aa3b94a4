#pragma once

#include "engine/ui/WorldTapTarget.h"

namespace tolvaro {

// The tap on the slot's pet button: opens the pet scene when the player's slot lets its screen
// go (its auto spin stopped). Needs a BoxCollider2D on its node.
class SlotPetTap : public WorldTapTarget {
  public:
    void onTap();

  protected:
    void OnWorldTap() override { onTap(); }
};

}  // namespace tolvaro
