#pragma once

#include <map>
#include <string>

#include "core/SingletonPersistent.h"
#include "engine/Routine.h"

namespace tolvaro {

// Runs routines for objects that are not components (download jobs, icon loads), on a
// persistent node, so they live across scene loads. Named routines replace one another.
class RoutineProvider : public SingletonPersistent<RoutineProvider> {
  public:
    // Stops the routine running under the name, if any, then starts this one under it.
    RoutineHandle StartRoutine(const std::string& routineName, Routine routine);
    // Stops and forgets the named routine; an unknown name does nothing.
    void StopRoutine(const std::string& routineName);
    // Forgets the name; a named routine calls it as its last step.
    void OnRoutineFinish(const std::string& routineName);
    RoutineHandle StartRoutineWithoutName(Routine routine);

    bool IsRunning(const std::string& routineName) const;

  private:
    std::map<std::string, RoutineHandle> _routines;
};

}  // namespace tolvaro
