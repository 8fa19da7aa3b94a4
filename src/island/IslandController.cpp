/*
 * Finds the buildings and level pictures in an island's node tree and passes island data on to the
 * building controllers. The controllers are looked up by name on first use and kept in an array
 * indexed by building type, which the drawing methods and GetBuildingCtrl() share. A building the
 * island lacks leaves a null handle there, which the loops skip. The picture queries do not use
 * this array but walk the nodes afresh.
 */
#include "island/IslandController.h"

#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/BuildingController.h"
#include "island/BuildingLevelProperty.h"
#include "island/IslandTargetButton.h"
#include "island/RaidController.h"
#include "model/IslandData.h"
#include "slot/reels/SlotReels.h"

namespace tolvaro {
namespace {

// Walks depth first, a node's own pictures before its children's, so the result follows the order
// of the tree. The two switches are independent; with only `damaged` set, normal pictures are left
// out.
void Collect(Node& node, std::vector<BuildingLevelProperty*>& out, bool normal, bool damaged) {
    for (BuildingLevelProperty* p : node.GetComponents<BuildingLevelProperty>())
        if ((p->damaged && damaged) || (!p->damaged && normal))
            out.push_back(p);
    for (size_t i = 0; i < node.childCount(); ++i)
        Collect(*node.GetChild(i), out, normal, damaged);
}

}  // namespace

void IslandController::RegisterTemplateTypes() {
    ScreenTemplate::Register<IslandController>("IslandController");
    ScreenTemplate::Register<BuildingLevelProperty>("BuildingLevelProperty");
    ScreenTemplate::Register<IslandTargetButton>("IslandTargetButton");
    ScreenTemplate::Register<RaidController>("RaidController");
    ScreenTemplate::Register<SlotReels>("SlotReels");
}

const std::array<Handle<BuildingController>, IslandData::kBuildingCount>&
IslandController::buildingControllerList() {
    if (!_buildingsBound) {
        // Set before the search, so the search runs once even if a building is not found. A node
        // added to the island later is not picked up.
        _buildingsBound = true;
        for (size_t t = 0; t < _buildings.size(); ++t) {
            Node* building = node().Find(BuildingTypeName(static_cast<int32_t>(t)));
            if (!building)
                continue;
            BuildingController* bc = building->GetComponent<BuildingController>();
            _buildings[t] = bc ? bc : &building->AddComponent<BuildingController>();
        }
    }
    return _buildings;
}

BuildingController* IslandController::GetBuildingCtrl(int32_t type) {
    // The sign is tested before the cast to an unsigned index; with five buildings, 0 to 4 pass
    // and -1 or 5 give null.
    if (type < 0 || static_cast<size_t>(type) >= IslandData::kBuildingCount)
        return nullptr;
    return buildingControllerList()[static_cast<size_t>(type)].Get();
}

void IslandController::Init(const IslandData& islandData, IslandMode mode, int32_t maxBuildingLevel,
                            Node* overlay) {
    for (size_t t = 0; t < IslandData::kBuildingCount; ++t) {
        BuildingController* bc = buildingControllerList()[t].Get();
        if (!bc)
            continue;
        // Handed over before Init(), so the building already knows its manager there. This
        // object's own handle must therefore be set before its Init() is called.
        bc->_playerIslandManager = _playerIslandManager;
        bc->Init(islandData.Buildings[t], mode, maxBuildingLevel, overlay);
    }
}

void IslandController::Refresh(const IslandData& islandData) {
    for (size_t t = 0; t < IslandData::kBuildingCount; ++t) {
        if (BuildingController* bc = buildingControllerList()[t].Get()) {
            bc->SetData(islandData.Buildings[t]);
            bc->Refresh();
        }
    }
}

void IslandController::refreshBuildingButtonStatus() {
    for (const auto& bc : buildingControllerList())
        if (BuildingController* b = bc.Get())
            b->refreshButtonStatus();
}

std::vector<Node*> IslandController::LevelObjects(int32_t buildingType) const {
    std::vector<Node*> levels;
    const std::string type = BuildingTypeName(buildingType);
    Node* building = type.empty() ? nullptr : node().Find(type);
    if (!building)
        return levels;
    // Children are taken as they stand under the building, so level 1 is at index 0 only if the
    // nodes are laid out in level order.
    for (size_t i = 0; i < building->childCount(); ++i)
        levels.push_back(building->GetChild(i));
    return levels;
}

std::vector<BuildingLevelProperty*> IslandController::AllLevelProperties() const {
    std::vector<BuildingLevelProperty*> out;
    Collect(node(), out, true, true);
    return out;
}

std::vector<BuildingLevelProperty*> IslandController::PartsOf(Node& levelObject, LevelParts parts) {
    std::vector<BuildingLevelProperty*> out;
    // Damaged pictures are collected in both cases; `parts` only decides whether the normal ones
    // join them.
    Collect(levelObject, out, parts == LevelParts::NormalAndDamaged, true);
    return out;
}

}  // namespace tolvaro
