#pragma once

#include <functional>
#include <memory>

namespace tolvaro {

// Callbacks after a delay on the engine clock, run on the main thread in the timer phase
// of a frame. A timer of zero seconds fires in the next frame, never inside the call.
class TimerHandle {
  public:
    TimerHandle() = default;
    void Cancel();
    bool IsActive() const;

    struct State;  // defined by the timer queue

  private:
    friend class Timer;
    explicit TimerHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

class Timer {
  public:
    static TimerHandle Delay(double seconds, std::function<void()> fn);
    // Fires every `interval` seconds; `count` < 0 repeats until cancelled.
    static TimerHandle Repeat(double interval, std::function<void()> fn, int count = -1);

    // Engine internals: fire what is due; drop every timer.
    static void Tick();
    static void Clear();
};

}  // namespace tolvaro
