#include "core/SceneLeaveGuard.h"

namespace tolvaro {
namespace {

SceneLeaveGuard*& CurrentSlot() {
    static SceneLeaveGuard* current = nullptr;
    return current;
}

}  // namespace

SceneLeaveGuard* SceneLeaveGuard::Current() {
    return CurrentSlot();
}

bool SceneLeaveGuard::CanLeaveCurrent() {
    SceneLeaveGuard* guard = Current();
    return !guard || guard->canLeaveScene();
}

void SceneLeaveGuard::Register() {
    CurrentSlot() = this;
}

void SceneLeaveGuard::Unregister() {
    if (CurrentSlot() == this)
        CurrentSlot() = nullptr;
}

SceneLeaveGuard::~SceneLeaveGuard() {
    Unregister();
}

}  // namespace tolvaro
