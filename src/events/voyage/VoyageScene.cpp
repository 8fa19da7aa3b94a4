/*
 * Runs the caller's callback, if there is one, from a timer set to kLoadingSeconds, so
 * startLoading() itself does not wait.
 */
#include "events/voyage/VoyageScene.h"

#include "engine/Log.h"
#include "engine/Timer.h"

namespace tolvaro {

void QKVoyageLoadingController::startLoading(std::function<void()> callback) {
    Log::Info("QKVoyageLoadingController", "startLoading()");
    Timer::Post(kLoadingSeconds, [callback = std::move(callback)] {
        if (callback)
            callback();
    });
}

}  // namespace tolvaro
