#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace tolvaro {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InSine,
    OutSine,
    InOutSine,
    InQuart
};

// Value of the ease curve at t in [0, 1].
double Evaluate(Ease ease, double t);

class TweenHandle {
  public:
    TweenHandle() = default;
    // Stops the tween; with `complete` it first jumps to the end value and runs the completion.
    void Kill(bool complete = false);
    bool IsActive() const;

    struct State;

  private:
    friend class Tween;
    explicit TweenHandle(std::shared_ptr<State> s) : _state(std::move(s)) {}
    std::shared_ptr<State> _state;
};

// Values animated from/to over a duration on the engine clock, advanced in the update phase of
// each frame on the main thread. A setter that writes into an object must not outlive it: the
// node tweens capture the node's handle and end themselves when the node is gone.
class Tween {
  public:
    using Setter = std::function<void(double)>;

    // Starts at `from` right away (the setter is called once in this call) and reaches `to`
    // after `duration` seconds; `onComplete` runs once at the end. `target` groups tweens for
    // Kill(target); it is only compared, never read.
    static TweenHandle To(const void* target, double from, double to, double duration,
                          Setter setter, Ease ease = Ease::Linear,
                          std::function<void()> onComplete = {});
    // The same for a setter that writes into an object which may go away: once `alive` says
    // false the tween ends without calling the setter or the completion again.
    static TweenHandle To(const void* target, double from, double to, double duration,
                          Setter setter, Ease ease, std::function<void()> onComplete,
                          std::function<bool()> alive);
    // Kills every tween of `target`; returns how many.
    static int Kill(const void* target, bool complete = false);
    static size_t ActiveCount();

    // Engine internals: advance all tweens by the frame's delta; drop every tween.
    static void Tick(double deltaTime);
    static void Clear();
};

}  // namespace tolvaro
