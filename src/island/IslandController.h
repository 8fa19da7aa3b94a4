#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "island/IslandObjBase.h"
#include "model/IslandData.h"

namespace tolvaro {

class BuildingController;
class BuildingLevelProperty;
class Node;
class PlayerIslandManager;

// The root of a built island: its five buildings ("house", "statue", "nature", "pet",
// "vehicle"), each with one object per level ("level1" ...) holding the level's normal and
// damaged pictures. Keeps the cached pictures put on it, which go with the island.
class IslandController : public IslandObjBase {
  public:
    // Makes the component types of the island and slot templates known to the template
    // builder.
    static void RegisterTemplateTypes();

    // The level objects of a building type in level order; empty for an unknown type.
    std::vector<Node*> LevelObjects(int32_t buildingType) const;
    // Every level picture of the island, in building and level order.
    std::vector<BuildingLevelProperty*> AllLevelProperties() const;
    // The pictures of one level object: its normal part, its damaged part, or both.
    enum class LevelParts { Damaged, NormalAndDamaged };
    static std::vector<BuildingLevelProperty*> PartsOf(Node& levelObject, LevelParts parts);

    // The five buildings in building-type order, found by name and made once.
    const std::array<Handle<BuildingController>, IslandData::kBuildingCount>&
    buildingControllerList();
    // Null for any number that is not a building type, or a building the island lacks.
    BuildingController* GetBuildingCtrl(int32_t type);
    // Gives each building its data and mode (on the player's island with its price tag under
    // `overlay`) and draws it.
    void Init(const IslandData& islandData, IslandMode mode, int32_t maxBuildingLevel,
              Node* overlay = nullptr);
    // Each building takes its new data and is drawn again.
    void Refresh(const IslandData& islandData);
    void refreshBuildingButtonStatus();

    Handle<PlayerIslandManager> _playerIslandManager;

    void AddTexture(TexturePtr texture) { _textures.push_back(std::move(texture)); }
    const std::vector<TexturePtr>& Textures() const { return _textures; }

  private:
    std::vector<TexturePtr> _textures;
    std::array<Handle<BuildingController>, IslandData::kBuildingCount> _buildings;
    bool _buildingsBound = false;
};

}  // namespace tolvaro
