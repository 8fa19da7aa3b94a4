/*
 * Lends pooled animation nodes to buildings and takes them back when their build ends. BeginAnim()
 * places a node over the building and appends its controller to the queue of the building's type;
 * EndAnim() takes the front of that queue, hides it and recycles the node in the closing callback.
 * The pool is made on first use, and Release() returns the manager to its initial state. Calls are
 * matched by building type alone, so each BeginAnim() needs its own EndAnim().
 */
#include "island/BuildAnimManager.h"

#include <utility>

#include "core/ObjectPool.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "island/BuildAnimController.h"
#include "island/BuildingController.h"
#include "ui/EffectManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "BuildAnimManager";
constexpr int kPoolSize = 3;
}  // namespace

BuildAnimManager::~BuildAnimManager() {
    Release();
}

bool BuildAnimManager::Init() {
    // Set before the load, so a failed load is not tried again until Release() clears the flag.
    // Meanwhile BeginAnim() finds no pool and returns, and EndAnim() runs its callbacks directly.
    _inited = true;
    _template = EffectManager::Instance().LoadEffectTemplate(kTemplate);
    if (!_template) {
        Log::Error(kTag, std::string("Init(): no ") + kTemplate);
        return false;
    }
    // The factory captures this copy of the pointer rather than the manager, so it can make nodes
    // without reaching back into it.
    TemplatePtr prefab = _template;
    _buildAnimPool = &ObjectPool::Create(
        [prefab](Node& parent) -> Node& {
            Node& anim = ScreenTemplate::Instantiate(*prefab, &parent);
            auto& controller = anim.AddComponent<BuildAnimController>();
            if (Node* smoke = anim.Find("smoke"))
                controller.smokeParticle = smoke->GetComponent<ParticleEffect>();
            controller.hammerAndSaw = anim.Find("hammerAndSaw");
            return anim;
        },
        kPoolSize, "BuildAnimPool");
    return true;
}

void BuildAnimManager::BeginAnim(Node& animParent, const BuildingController& bc) {
    if (!_inited && Init())
        _buildAnimPool->node().SetParent(&animParent);
    ObjectPool* pool = _buildAnimPool.Get();
    // The unsigned cast turns a negative type into a huge index, so the one upper-bound test
    // rejects both ends.
    const auto type = static_cast<size_t>(bc.Data().Type);
    if (!pool || type >= _buildingAnimDict.size())
        return;
    Node* anim = pool->Obtain();
    BuildAnimController* controller = anim ? anim->GetComponent<BuildAnimController>() : nullptr;
    if (!controller)
        return;
    anim->SetActive(true);
    anim->SetParent(&animParent);
    const Vector3 at = WorldPosition(bc.node());
    const Vector3 parent = WorldPosition(animParent);
    // The position is relative to the parent: a building at x 120 under a parent at x 100 gets x
    // 20.
    anim->transform().position = {at.x - parent.x, at.y - parent.y, at.z - parent.z};
    anim->SetName(BUILD_ANIM_OBJ_NAME);
    _buildingAnimDict[type].emplace_back(controller);
    controller->Show();
}

void BuildAnimManager::EndAnim(const BuildingController& bc, bool succeeded,
                               std::function<void()> onBeginFinish,
                               std::function<void()> onFinish) {
    const auto type = static_cast<size_t>(bc.Data().Type);
    BuildAnimController* controller = nullptr;
    if (_inited && type < _buildingAnimDict.size()) {
        auto& queue = _buildingAnimDict[type];
        // Handles whose controller has been destroyed are dropped on the way. From a queue of a
        // dead handle, A and B, this takes A and leaves B for the next call.
        while (!queue.empty() && !controller) {
            controller = queue.front().Get();
            queue.pop_front();
        }
    }
    if (!controller) {
        // Nothing to wait for: the building changes and its build finishes now.
        if (onBeginFinish)
            onBeginFinish();
        if (onFinish)
            onFinish();
        return;
    }
    // The callback runs after the hammer has gone, when the manager may have released its pool. It
    // therefore holds handles of its own, recycles if both still resolve, and calls onFinish
    // either way.
    Handle<ObjectPool> pool = _buildAnimPool;
    Handle<Node> anim(&controller->node());
    // Success is passed as waitForAnimEnd, so a failed build runs both callbacks before Hide()
    // returns.
    controller->Hide(std::move(onBeginFinish), succeeded,
                     [pool, anim, onFinish = std::move(onFinish)] {
                         if (ObjectPool* p = pool.Get(); p && anim)
                             p->Recycle(anim.Get());
                         if (onFinish)
                             onFinish();
                     });
}

// Counts animations not yet ended: EndAnim() removes its entry before the hammer starts to shrink,
// so one that is still playing out is no longer included.
size_t BuildAnimManager::Running(int32_t buildingType) const {
    if (buildingType < 0 || static_cast<size_t>(buildingType) >= _buildingAnimDict.size())
        return 0;
    return _buildingAnimDict[static_cast<size_t>(buildingType)].size();
}

void BuildAnimManager::Release() {
    if (ObjectPool* pool = _buildAnimPool.Get())
        pool->Release();
    _buildAnimPool.Reset();
    // With the queues empty, an EndAnim() that arrives later runs its callbacks at once instead of
    // looking for an animation.
    for (auto& queue : _buildingAnimDict)
        queue.clear();
    _template.reset();
    _inited = false;
}

}  // namespace tolvaro
