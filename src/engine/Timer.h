#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tolvaro {

// Callbacks after a delay on the engine clock, run on the main thread in the timer phase
// of a frame. A timer of zero seconds fires in the next frame, never inside the call.
//
// A timer lasts as long as its handle: destroying the handle (or assigning another timer to
// it) cancels it, so an owner that keeps its handles as members is never called back after it
// is gone. Move-only.
class TimerHandle {
  public:
    TimerHandle() = default;
    ~TimerHandle() { Cancel(); }
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            Cancel();
            _state = std::move(other._state);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;

    void Cancel();
    bool IsActive() const;

    struct State;  // defined by the timer queue

  private:
    friend class Timer;
    explicit TimerHandle(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

// The timers of one owner, all cancelled when it goes (or on Clear); timers that are over are
// dropped as new ones come, so the list stays as short as what is pending.
class TimerHandles {
  public:
    TimerHandles& operator+=(TimerHandle handle);
    void Clear() { _handles.clear(); }
    size_t size() const { return _handles.size(); }

  private:
    std::vector<TimerHandle> _handles;
};

class Timer {
  public:
    [[nodiscard]] static TimerHandle Delay(double seconds, std::function<void()> fn);
    // Fires every `interval` seconds; `count` < 0 repeats until cancelled.
    [[nodiscard]] static TimerHandle Repeat(double interval, std::function<void()> fn,
                                            int count = -1);
    // For a callback that owns everything it touches (a continuation handed over by value):
    // it runs whatever becomes of the caller, and only an engine reset drops it.
    static void Post(double seconds, std::function<void()> fn);

    // Engine internals: fire what is due; drop every timer.
    static void Tick();
    static void Clear();
};

}  // namespace tolvaro
