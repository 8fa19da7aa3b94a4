/*
 * Brings another player's island from its data to a built, textured object. LoadTargetIsland
 * chains download, prefab load, build and textures, and each later step first checks that the
 * loader still exists. The name and data sit in members because those steps run after the call has
 * returned. GetNecessaryProperties picks the parts whose pictures matter for the buildings'
 * present state.
 */
#include "island/TargetIslandLoader.h"

#include "core/LogManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "island/BuildingLevelProperty.h"
#include "island/IslandController.h"
#include "island/IslandHelper.h"
#include "island/QKTargetIslandLoadingController.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "TargetIslandLoader";
// Sets the order in which the buildings' parts are listed, which need not be the order of the enum
// values.
constexpr BuildingType kOrder[] = {BuildingType::Vehicle, BuildingType::Pet, BuildingType::House,
                                   BuildingType::Statue, BuildingType::Nature};
}  // namespace

TargetIslandLoader& TargetIslandLoader::Create() {
    IslandController::RegisterTemplateTypes();
    Node& node = Node::Create("TargetIslandLoader");
    return node.AddComponent<TargetIslandLoader>();
}

void TargetIslandLoader::LoadTargetIsland(const Island& island, bool isAttack,
                                          std::function<void()> onFinished) {
    _islandName = island.name;
    _islandData = island.ConvertToIslandData();
    Handle<TargetIslandLoader> self(this);
    // A refused name starts neither download nor build. The callback is still posted rather than
    // called here, so callers see it after this method returns, as on the normal path.
    if (!IslandHelper::IsSafeIslandName(_islandName, kTag)) {
        Timer::Post(0, [self, onFinished] {
            if (self && onFinished)
                onFinished();
        });
        return;
    }
    // Holds a handle instead of `this`, as the prefab may arrive after the loader is destroyed;
    // the chain then ends without calling onFinished.
    auto build = [self, onFinished](TemplatePtr prefab) {
        TargetIslandLoader* loader = self.Get();
        if (!loader)
            return;
        IslandController* ctrl = loader->BuildIsland(prefab);
        // Stored before the textures start, so GetIslandController already answers when onFinished
        // runs.
        loader->_islandController = Handle<IslandController>(ctrl);
        loader->InitIslandTextures(ctrl, [self, onFinished] {
            if (onFinished)
                onFinished();
            // The handle is read again because onFinished may have destroyed the loader. A loading
            // popup still there at this point was not closed by the callback, so it is logged and
            // hidden here.
            TargetIslandLoader* l = self.Get();
            if (!l || !l->_loadingCtrl)
                return;
            Log::Info(kTag, "loading is not close --- " + l->_islandName);
            Log::Error(kTag, "LoadingNotClose: " + l->_islandName);
            LogManager::logError("LoadingNotClose", l->_islandName);
            l->HideLoading();
        });
    };
    // The download gets a pointer to the member, not to a local, so the data is still there after
    // this method returns.
    DownloadIsland(island.id, &_islandData, isAttack, [self, build] {
        if (TargetIslandLoader* loader = self.Get())
            ResManager::Instance().LoadIslandPrefab(loader->_islandName, false, build);
    });
}

std::vector<BuildingLevelProperty*> TargetIslandLoader::GetNecessaryProperties(
    IslandController& ctrl) {
    std::vector<BuildingLevelProperty*> out;
    out.reserve(15);
    auto append = [&out](const std::vector<BuildingLevelProperty*>& parts) {
        out.insert(out.end(), parts.begin(), parts.end());
    };
    for (BuildingType type : kOrder) {
        const BuildingData& b = _islandData.Buildings[static_cast<size_t>(type)];
        // Level 0 means not built, so the building adds no parts.
        if (b.Level <= 0)
            continue;
        const std::vector<Node*> levels = ctrl.LevelObjects(static_cast<int32_t>(type));
        // The test comes before the decrement, so the unsigned index stops at 0 without wrapping:
        // five levels give 4 down to 0. Index 0 holds level 1.
        for (size_t i = levels.size(); i-- > 0;) {
            const int32_t level = static_cast<int32_t>(i) + 1;
            // A damaged building at level 3 adds the damaged parts of level 3 and then of level 2.
            // At level 1 there is no level below, and the loop simply runs out.
            if (b.Damaged) {
                if (level == b.Level) {
                    append(IslandController::PartsOf(*levels[i],
                                                     IslandController::LevelParts::Damaged));
                } else if (level == b.Level - 1) {
                    append(IslandController::PartsOf(*levels[i],
                                                     IslandController::LevelParts::Damaged));
                    break;
                }
            } else if (level == b.Level) {
                // An intact building also adds its damaged parts, so the pictures cover its state
                // after an attack.
                append(IslandController::PartsOf(*levels[i],
                                                 IslandController::LevelParts::NormalAndDamaged));
                // Leaves only the loop over levels; the next building type follows.
                break;
            }
        }
    }
    return out;
}

}  // namespace tolvaro
