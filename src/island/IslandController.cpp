#include "island/IslandController.h"

#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "island/BuildingLevelProperty.h"
#include "island/IslandData.h"
#include "slot/reels/SlotReels.h"

namespace tolvaro {
namespace {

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
    ScreenTemplate::Register<SlotReels>("SlotReels");
}

std::vector<Node*> IslandController::LevelObjects(int32_t buildingType) const {
    std::vector<Node*> levels;
    const std::string type = BuildingTypeName(buildingType);
    Node* building = type.empty() ? nullptr : node().Find(type);
    if (!building)
        return levels;
    for (size_t i = 0; i < building->childCount(); ++i)
        levels.push_back(building->GetChild(i));
    return levels;
}

std::vector<BuildingLevelProperty*> IslandController::AllLevelProperties() const {
    std::vector<BuildingLevelProperty*> out;
    Collect(node(), out, true, true);
    return out;
}

std::vector<BuildingLevelProperty*> IslandController::PartsOf(Node& levelObject, bool normal,
                                                              bool damaged) {
    std::vector<BuildingLevelProperty*> out;
    Collect(levelObject, out, normal, damaged);
    return out;
}

}  // namespace tolvaro
