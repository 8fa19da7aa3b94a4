#include "island/TargetSceneBase.h"

#include "core/SceneManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "TargetSceneBase";
}

void TargetSceneBase::OnPrepareEnter(const Args& args) {
    _target = ArgAt<TargetInfo>(args, 0);
    if (!_target)
        Log::Error(kTag, std::string("OnPrepareEnter(): no target for ") + SceneTypeName(Type()));
    // The target's island loads on a later frame.
    std::weak_ptr<int> alive = _alive;
    Timer::Delay(0, [this, alive] {
        if (!alive.expired())
            EnterReady();
    });
}

void TargetSceneBase::OnEnter(IScene*) {
    Log::Info(kTag, std::string("OnEnter(): ") + SceneTypeName(Type()));
}

void TargetSceneBase::OnEnterOver(SceneType) {}

void TargetSceneBase::OnPrepareLeave() {
    LeaveReady();
}

void TargetSceneBase::OnLeave() {
    Release();
}

}  // namespace tolvaro
