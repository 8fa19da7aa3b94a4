/*
 * Shows an island object under the manager and keeps the smoke over its damaged buildings in step
 * with their data. AttachIsland replaces the previous island, its bundle reference and its smoke
 * pool; RefreshBuildings then redraws the buildings and takes smoke from that pool or returns it.
 * ReleaseIsland lets go of the same three things. Without an island the lookups give null and the
 * smoke count is 0.
 */
#include "island/IslandManagerBase.h"

#include <algorithm>
#include <utility>

#include "core/ObjectPool.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "island/BuildingController.h"
#include "island/IslandController.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandManagerBase";

// Walks the whole subtree and recognises smoke by its component. A node being destroyed is left
// out with everything below it, so smoke on its way out is not counted.
int CountSmoke(const Node& node) {
    if (node.IsDestroying())
        return 0;
    int n = node.GetComponent<BuildingDamagedEffectController>() ? 1 : 0;
    for (size_t i = 0; i < node.childCount(); ++i)
        n += CountSmoke(*node.GetChild(i));
    return n;
}

void RecycleSmokeUnder(Node& node, ObjectPool* pool) {
    // Goes from the last child to the first, because recycling may take the child out of this list
    // and shift those after it. Only direct children are looked at.
    for (size_t i = node.childCount(); i-- > 0;) {
        Node& child = *node.GetChild(i);
        if (child.GetComponent<BuildingDamagedEffectController>() && !child.IsDestroying()) {
            if (pool)
                pool->Recycle(&child);
            else
                Node::Destroy(child);
        }
    }
}
}  // namespace

void IslandManagerBase::UnloadShownIslandBundle() {
    // The name is emptied before the unload, so a second call finds nothing and the reference is
    // given back once.
    const std::string name = std::exchange(_shownIslandName, std::string());
    if (!name.empty() && ResManager::HasInstance())
        ResManager::Instance().UnloadIslandBundle(name);
}

bool IslandManagerBase::AttachIsland(Node* islandObj, const std::string& islandName) {
    if (!islandObj) {
        Log::Error(
            kTag, "[IslandManagerBase] InitIsland(): islandObj is null, this should never happen.");
        return false;
    }
    IslandController* ctrl = islandObj->GetComponent<IslandController>();
    // Attaching the object already shown must not release it, hence the comparison with the new
    // controller.
    if (IslandController* old = _ctrl.Get(); old && old != ctrl)
        old->Release();
    // The new object's load took its own reference; the earlier island's goes back.
    UnloadShownIslandBundle();
    _shownIslandName = islandName;
    if (ObjectPool* pool = _damagedEffectPool.Get())
        pool->Release();
    _damagedEffectPool.Reset();
    // The new name is already stored here, so the bundle reference of an object without a
    // controller still goes back with the next attach or release.
    if (!ctrl) {
        Log::Error(kTag, "AttachIsland(): " + islandObj->name() + " has no island controller");
        _ctrl.Reset();
        return false;
    }
    TemplatePtr smoke = EffectManager::Instance().LoadEffectTemplate(kSmokeTemplate);
    if (smoke) {
        // The component added to each instance is the mark by which CountSmoke and
        // RecycleSmokeUnder find smoke. The lambda holds the template, which keeps it alive as
        // long as the pool may build from it.
        ObjectPool& pool = ObjectPool::Create(
            [smoke](Node& parent) -> Node& {
                Node& made = ScreenTemplate::Instantiate(*smoke, &parent);
                made.AddComponent<BuildingDamagedEffectController>();
                return made;
            },
            kSmokePoolSize, "DamagedEffectPool");
        pool.node().SetParent(&node());
        _damagedEffectPool = &pool;
    } else {
        // A missing smoke template does not stop the attach: without a pool, RefreshBuilding draws
        // the buildings without smoke.
        Log::Error(kTag, std::string("AttachIsland(): no ") + kSmokeTemplate);
    }
    islandObj->SetParent(&node());
    islandObj->transform() = Transform{};
    islandObj->SetActive(true);
    _ctrl = ctrl;
    return true;
}

void IslandManagerBase::InitExtraAnims() {
    IslandController* ctrl = _ctrl.Get();
    if (!ctrl)
        return;
    Node* fish = ctrl->node().Find(FISH_HOLDER_NAME);
    // The water depends on the fish holder too: an island without that node gets neither effect.
    if (!fish)
        return;
    EffectManager& effects = EffectManager::Instance();
    effects.getEffectObject("Effect/Prefab/yu", fish);
    effects.getEffectObject("Effect/Prefab/island_water", &ctrl->node());
}

BuildingController* IslandManagerBase::GetBuildingCtrl(int32_t type) const {
    IslandController* ctrl = _ctrl.Get();
    return ctrl ? ctrl->GetBuildingCtrl(type) : nullptr;
}

Node* IslandManagerBase::getIslandBackground() const {
    IslandController* ctrl = _ctrl.Get();
    return ctrl ? ctrl->node().Find("BG") : nullptr;
}

void IslandManagerBase::RefreshBuilding(BuildingController& bc) {
    bc.Refresh();
    const BuildingData& data = bc.Data();
    ObjectPool* pool = _damagedEffectPool.Get();
    for (BuildingLevelController* level : bc.levelCtrls()) {
        Node* damaged = level->damagedObj.Get();
        // Only the level object matching the building's current level may smoke, so an upgrade or
        // a repair clears what an earlier refresh left on the others.
        const bool smoky = level->level == data.Level && data.Level >= 2 && data.Damaged;
        if (!smoky || !damaged || !pool) {
            // Both nodes are searched because the recycling does not descend below direct
            // children.
            RecycleSmokeUnder(level->node(), pool);
            if (damaged)
                RecycleSmokeUnder(*damaged, pool);
            continue;
        }
        // Smoke already in place is kept, so repeated refreshes do not stack it or drain the pool.
        if (CountSmoke(*damaged) > 0)
            continue;
        Node* smoke = pool->Obtain();
        if (!smoke)
            continue;
        smoke->SetParent(damaged);
        smoke->transform() = Transform{};
        const Image* picture = damaged->GetComponent<Image>();
        if (picture && !picture->sprite.empty()) {
            // The smoke rises from a quarter above the picture's middle and is scaled with it.
            const float h = damaged->transform().size.y;
            // A picture 120 high is 1.2 units, which puts the smoke at y = 0.9 - 0.6 = 0.3 with a
            // scale of 120 / 180, about 0.67. The scale stays between 0.5, reached at a height of
            // 90, and 1, reached at 180.
            const float units = h / kPixelsPerUnit;
            smoke->transform().position = {0, units * 0.75f - units * 0.5f, 0};
            const float s = std::max(0.5f, std::min(1.f, h / 180.f));
            smoke->transform().scale = {s, s, s};
        }
    }
}

void IslandManagerBase::RefreshBuildings() {
    for (int32_t t = 0; t < 5; ++t)
        if (BuildingController* bc = GetBuildingCtrl(t))
            RefreshBuilding(*bc);
}

int IslandManagerBase::SmokeCount() const {
    IslandController* ctrl = _ctrl.Get();
    return ctrl ? CountSmoke(ctrl->node()) : 0;
}

void IslandManagerBase::ReleaseIsland() {
    // The pool goes first, then the controller, and the bundle reference last, when the manager no
    // longer uses what was built from it.
    if (ObjectPool* pool = _damagedEffectPool.Get())
        pool->Release();
    _damagedEffectPool.Reset();
    _ctrl.Reset();
    UnloadShownIslandBundle();
}

}  // namespace tolvaro
