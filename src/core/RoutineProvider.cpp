#include "core/RoutineProvider.h"

namespace tolvaro {

RoutineHandle RoutineProvider::StartRoutine(const std::string& routineName, Routine routine) {
    StopRoutine(routineName);
    RoutineHandle handle = RoutineOwner::StartRoutine(std::move(routine));
    // It may have ended (and called OnRoutineFinish) before its first wait.
    if (handle.IsRunning())
        _routines[routineName] = handle;
    return handle;
}

void RoutineProvider::StopRoutine(const std::string& routineName) {
    auto it = _routines.find(routineName);
    if (it == _routines.end())
        return;
    RoutineHandle handle = it->second;
    _routines.erase(it);
    handle.Stop();
}

void RoutineProvider::OnRoutineFinish(const std::string& routineName) {
    _routines.erase(routineName);
}

RoutineHandle RoutineProvider::StartRoutineWithoutName(Routine routine) {
    return RoutineOwner::StartRoutine(std::move(routine));
}

bool RoutineProvider::IsRunning(const std::string& routineName) const {
    auto it = _routines.find(routineName);
    return it != _routines.end() && it->second.IsRunning();
}

}  // namespace tolvaro
