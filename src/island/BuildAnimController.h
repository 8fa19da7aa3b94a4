#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"

namespace tolvaro {

// The hammer and the smoke over a building being built or repaired. A successful build shows
// them for at least MIN_BUILD_DURATION, however fast the server answers; a failure ends them at
// once. A hidden island panel still plays it to its end, so the build always finishes; only
// destroying it (with its island manager) cancels what it still waits for.
class BuildAnimController : public Component {
  public:
    static constexpr double MIN_BUILD_DURATION = 1.5;
    // From the building's change to the stop of the sound and smoke, the hammer's shrink, and
    // the pause before the finish.
    static constexpr double kStopDelay = 0.5;
    static constexpr double kHammerShrink = 0.4;
    static constexpr double kFinishPause = 0.5;

    Handle<ParticleEffect> smokeParticle;
    Handle<Node> hammerAndSaw;

    void Show();
    void Hide(std::function<void()> onBeginFinished, bool waitForAnimEnd,
              std::function<void()> onFinished);
    bool Playing() const { return _audioId >= 0; }

  protected:
    void OnDestroy() override;

  private:
    void Stop();
    void Finish(std::function<void()> onBeginFinished, std::function<void()> onFinished);

    int _audioId = -1;
    double _beginBuildTime = 0;
    TimerHandle _timer;
};

}  // namespace tolvaro
