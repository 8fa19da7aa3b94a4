#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tolvaro {

// The main loop of the headless engine. Everything it calls runs on the thread that calls
// Step or Run (the main thread); other threads hand work over with Post.
//
// One frame (Step) does, in order: posted tasks, the input pass (the gestures Input holds for
// it), pending scene loads and unloads, component updates and per-frame hooks, as many fixed
// steps (components, then hooks) as the elapsed time holds, due timers and routines,
// end-of-frame hooks, the destruction of what Node::Destroy marked, and the settings store's
// auto-save.
class Engine {
  public:
    enum class Phase { Update, FixedUpdate, Timers, EndOfFrame };
    using HookId = uint64_t;
    using Task = std::function<void()>;

    static Engine& Instance();

    // Advances every clock by `seconds` as one frame and runs that frame.
    void Step(double seconds);
    // Runs frames of `frame` seconds until `seconds` have passed (tests use it to let time go by).
    void Advance(double seconds, double frame = 1.0 / 60.0);

    // Runs frames in real time at the target frame rate until Quit; returns the exit code.
    int Run();
    // Ends Run after this frame. Components hear of it (OnApplicationQuit) once, at the end of
    // the frame, or at once when no frame runs.
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return _quit; }

    HookId AddHook(Phase phase, Task hook);
    void RemoveHook(HookId id);

    // Thread-safe: runs `task` on the main thread at the start of the next frame.
    void Post(Task task);
    // Thread-safe: as Post, but while Run waits for the next frame `task` runs at once, between
    // frames. For a result that starts the next piece of work (a finished download starts the
    // next file), which would otherwise wait up to a frame for each piece.
    void PostNow(Task task);

    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return _targetFrameRate; }

    // Sets the UTC clock; it then moves on with the engine clock.
    void SetUtcNowMs(int64_t ms);

    // Forgets hooks, posted tasks, timers, routines, scenes and nodes (without running their
    // hooks) and the quit request, and restarts the clocks at zero.
    // Tests call it between cases; services that registered hooks must be released first.
    void Reset();

    // Clock readings behind Time.
    double NowSeconds() const { return static_cast<double>(_elapsedUs) / 1e6; }
    int64_t MonotonicMs() const { return _elapsedUs / 1000; }
    double DeltaTime() const { return _deltaTime; }
    double FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(double seconds);
    int64_t UtcNowMs() const { return _utcBaseMs + _elapsedUs / 1000; }
    int64_t FrameCount() const { return _frameCount; }
    // True while Step runs a frame.
    bool InFrame() const { return _inFrame; }

  private:
    Engine();
    struct Hook {
        HookId id;
        Phase phase;
        Task fn;
        bool removed = false;
    };
    void RunPhase(Phase phase);
    void RunPosted();
    // Between frames of Run: runs what PostNow hands over until `until`.
    void RunPostedNowUntil(std::chrono::steady_clock::time_point until);
    void NotifyQuit();

    std::vector<std::shared_ptr<Hook>> _hooks;
    HookId _nextHookId = 1;
    std::mutex _postMutex;
    std::condition_variable _postedNow;
    std::vector<Task> _posted;
    std::vector<Task> _now;

    int64_t _elapsedUs = 0;
    int64_t _utcBaseMs = 0;
    double _deltaTime = 0;
    double _fixedDeltaTime = 0.02;
    double _fixedAccumulator = 0;
    int64_t _frameCount = 0;
    int _targetFrameRate = 60;
    bool _quit = false;
    bool _quitNotified = false;
    bool _inFrame = false;
    int _exitCode = 0;
};

}  // namespace tolvaro
