#pragma once

#include <string>

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace tolvaro {

class BuildingController;
class IslandController;
class Node;
class ObjectPool;

// What every island manager (the player's own island and the target islands) does with the
// island object it shows: keeps its controller, draws each building from its data with smoke
// over damaged buildings of level 2 and up, and adds the island's water and fish.
class IslandManagerBase : public Component {
  public:
    static constexpr const char* FISH_HOLDER_NAME = "FishHolder";
    static constexpr const char* kSmokeTemplate = "Effect/Prefab/yanwu";
    static constexpr int kSmokePoolSize = 2;
    static constexpr float kPixelsPerUnit = 100;

    IslandController* Controller() const { return _ctrl.Get(); }
    BuildingController* GetBuildingCtrl(int32_t type) const;
    // The island's child "BG"; null without an island.
    Node* getIslandBackground() const;

    // Redraws one building from its data, smoke included.
    void RefreshBuilding(BuildingController& bc);
    // House, statue, nature, pet, vehicle.
    void RefreshBuildings();
    // Smoke objects over the island's buildings (tests).
    int SmokeCount() const;

  protected:
    // Takes the island object under the manager (the one shown before goes, with its smoke
    // and its bundle's reference) and makes a fresh smoke pool; false when the object has no
    // island controller. `islandName` names the bundle the object was built from: the manager
    // holds the reference its load took until the island goes, so a bundle downloaded again
    // is read afresh by the next load once no island shows the old one.
    bool AttachIsland(Node* islandObj, const std::string& islandName);
    void InitExtraAnims();
    // Lets go of the island's smoke pool, controller and bundle.
    void ReleaseIsland();
    // Gives back the reference on the bundle of the island shown (once).
    void UnloadShownIslandBundle();

    Handle<IslandController> _ctrl;
    Handle<ObjectPool> _damagedEffectPool;
    std::string _shownIslandName;
};

}  // namespace tolvaro
