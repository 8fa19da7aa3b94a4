#include "island/TargetIslandManagerBase.h"

#include "core/app/SceneManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "island/IslandHelper.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "TargetIslandManagerBase";
}

void TargetIslandManagerBase::initWithTarget(const std::optional<TargetInfo>& target,
                                             std::function<void()> callback) {
    if (!target)
        return;
    if (!_originTargetInfo)
        _originTargetInfo = target;
    _targetInfo = target;
    if (target->island) {
        // The name picks the island's bundles; a name that could leave the cache is not used.
        if (!IslandHelper::IsSafeIslandName(target->island->name, kTag))
            Log::Error(kTag, "initWithTarget(): island " + std::to_string(target->island->id) +
                                 " is shown without its own pictures");
        _islandData = target->island->ConvertToIslandData();
    } else {
        Log::Error(kTag, "initWithTarget(): the target has no island");
        _islandData = IslandData{};
    }
    InitIsland();
    _inited = true;
    if (callback)
        callback();
}

void TargetIslandManagerBase::OnExit() {
    if (_exiting)
        return;
    _exiting = true;
    Log::Info(kTag, "OnExit(): back to the slot");
    if (!SceneManager::HasInstance())
        return;
    SceneManager& scenes = SceneManager::Instance();
    if (scenes.GetPrevScene())
        scenes.SwitchBack();
    else
        scenes.SwitchTo(SceneType::Player);
}

void TargetIslandManagerBase::Release() {
    _originTargetInfo.reset();
    _targetInfo.reset();
    if (!node().IsDestroying())
        Node::Destroy(node());
}

}  // namespace tolvaro
