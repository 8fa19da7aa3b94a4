#pragma once

#include <functional>
#include <utility>

#include "core/ServiceHooks.h"

namespace tolvaro {

void LogWaitingCheckStep(const char* name);

// The check queues' steps that wait for the battle pass and the voyage treasure (see the
// waiting list in app/WaitingHooks.cpp); while one is unset the queue logs that the step
// waits for its service and goes on at once. Every step given a `next` calls it exactly once,
// when its popup closes or at once when it has nothing to show; the queue ignores a second
// call.
struct CheckSteps {
    using Action = std::function<void()>;
    using Step = std::function<void(Action next)>;

    // Battle pass.
    Step battlePassSafeBox;
    // Voyage treasure: the archive popup (`then(dropRest)`: the player goes on with the voyage)
    // and the finished voyage's rewards on the way back to the main scene.
    std::function<void(std::function<void(bool dropRest)> then)> voyageArchive;
    Step voyageResult;

    // Every step by name, with whether it is set.
    HookTable Hooks() const;
};

CheckSteps& checkSteps();

// Runs a step through its service, or, while that service is missing, logs the wait and goes
// on at once.
template <class Slot, class... Args>
void RunCheckStep(const char* name, const Slot& slot, CheckSteps::Action next, Args&&... args) {
    if (!slot) {
        LogWaitingCheckStep(name);
        next();
        return;
    }
    slot(std::forward<Args>(args)..., std::move(next));
}

}  // namespace tolvaro
