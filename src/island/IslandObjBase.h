#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace tolvaro {

// Whose island the objects show: the player's own, or another player's to attack or raid (a
// visit shows an island as a raid would, without its spots).
enum class IslandMode { Player = 0, Attack = 1, Raid = 2 };

// Base of the components of an island's objects.
class IslandObjBase : public Component {
  public:
    // Deactivates and destroys its scene object.
    virtual void Release();
};

// One picture of a building level: `level` with its normal and its damaged object.
class BuildingLevelController : public IslandObjBase {
  public:
    int32_t level = 0;
    Handle<Node> normalObj;
    Handle<Node> damagedObj;
};

// Marks the smoke over a damaged building.
class BuildingDamagedEffectController : public Component {};

}  // namespace tolvaro
