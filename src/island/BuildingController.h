#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "island/IslandObjBase.h"
#include "model/IslandData.h"

namespace tolvaro {

class IslandUpgradeItem;
class PlayerIslandManager;

// One building of an island: its level pictures, its data and, on the player's island, its
// price tag. Plays the change of a build or repair: shrink, switch picture, grow back.
class BuildingController : public IslandObjBase {
  public:
    static constexpr double kChangeSeconds = 0.4;

    // The building's level pictures ("level1" ... under its node), made once.
    std::vector<BuildingLevelController*> levelCtrls();

    // Keeps the data and the mode; on the player's island makes the price tag once under
    // `overlay`. Refreshes.
    void Init(const BuildingData& data, IslandMode mode, int32_t maxBuildingLevel,
              Node* overlay = nullptr);
    void SetData(const BuildingData& data) { _data = data; }
    const BuildingData& Data() const { return _data; }
    IslandMode Mode() const { return _islandMode; }

    // Shows the picture of the data's level (damaged or not) and refreshes the price tag.
    void Refresh();
    void refreshButtonStatus();
    void OnClick();
    void BeginBuild();
    // Shrinks, runs `animMid` (the redraw), grows back, runs `animEnd`; the tag returns.
    void EndBuild(std::function<void()> animMid, std::function<void()> animEnd);
    // The price tag's node while it shows, else null.
    Node* getUpgradeItem() const;
    IslandUpgradeItem* UpgradeItem() const { return _upgradeItem.Get(); }

    std::function<void(BuildingController&)> OnClicked;
    Handle<PlayerIslandManager> _playerIslandManager;
    bool animFlag = false;

  private:
    BuildingData _data;
    IslandMode _islandMode = IslandMode::Player;
    int32_t _maxBuildingLevel = 0;
    Handle<IslandUpgradeItem> _upgradeItem;
    bool _levelsBound = false;
};

}  // namespace tolvaro
