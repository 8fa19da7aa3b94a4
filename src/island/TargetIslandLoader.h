#pragma once

#include <functional>
#include <vector>

#include "island/IslandLoaderBase.h"
#include "model/Island.h"

namespace tolvaro {

class IslandController;

// Loads another player's island for the attack, raid and visit scenes: fetches the island
// bundle and the pictures of its buildings as they stand (and as an attack leaves them) behind
// the delayed loading popup, then builds the island from what the cache holds.
class TargetIslandLoader : public IslandLoaderBase {
  public:
    static TargetIslandLoader& Create();

    // `onFinished` runs once on a later frame, also when the download failed; nothing runs
    // when the loader is destroyed first.
    void LoadTargetIsland(const Island& island, bool isAttack, std::function<void()> onFinished);
    // The pictures a target island shows: per building (vehicle, pet, house, statue, nature)
    // those of its level, and for a damaged building the damaged parts of its level and the
    // one below.
    std::vector<BuildingLevelProperty*> GetNecessaryProperties(IslandController& ctrl) override;

    IslandController* GetIslandController() const { return _islandController.Get(); }

  private:
    Handle<IslandController> _islandController;
};

}  // namespace tolvaro
