/*
 * Drives the main loop: Step moves the clocks on and takes one frame through its passes in a fixed
 * order, while Advance feeds it chosen time and Run measured time. Other threads hand tasks over
 * through two queues under one mutex, and Run also serves the PostNow queue while it waits for the
 * next frame. A Quit during a frame raises a flag that Step acts on near the frame's end. The Time
 * functions read the same clocks.
 */
#include "engine/Engine.h"

#include <chrono>
#include <cmath>

#include "engine/FrameCosts.h"
#include "engine/Node.h"
#include "engine/Nodes.h"
#include "engine/Routine.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Input.h"

namespace tolvaro {
namespace {

int64_t SystemUtcMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

Engine::Engine() : _utcBaseMs(SystemUtcMs()) {}

void Engine::Step(double seconds) {
    if (seconds < 0 || !std::isfinite(seconds))
        seconds = 0;
    // Whole microseconds keep rounding errors from growing with the sum; a frame of 1/60 s adds
    // 16667.
    _elapsedUs += static_cast<int64_t>(std::llround(seconds * 1e6));
    _deltaTime = seconds;
    _inFrame = true;
    const int64_t costBegin = FrameCosts::BeginFrame();
    bool quiet = true;
    if (costBegin != 0) {
        // The queue has to be looked at before RunPosted empties it.
        std::lock_guard lock(_postMutex);
        quiet = _posted.empty();
    }

    RunPosted();
    Input::DeliverPending();
    SceneLoader::Tick();
    Nodes::UpdateAll();
    RunPhase(Phase::Update);
    Tween::Tick(seconds);
    // What does not fill a step carries over: 0.05 s at a step of 0.02 runs two steps and leaves
    // 0.01 for the next frame.
    _fixedAccumulator += seconds;
    // A small tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (_fixedAccumulator + 1e-9 >= _fixedDeltaTime) {
        _fixedAccumulator -= _fixedDeltaTime;
        Nodes::FixedUpdateAll();
        RunPhase(Phase::FixedUpdate);
    }
    Timer::Tick();
    Routines::Tick();
    RunPhase(Phase::Timers);
    RunPhase(Phase::EndOfFrame);
    // Comes before DestroyPending, so the quit pass runs while nodes marked in this frame still
    // exist.
    if (_quit)
        NotifyQuit();
    Nodes::DestroyPending();
    SettingsStore::AutoSave();
    FrameCosts::EndFrame(costBegin, quiet);
    ++_frameCount;
    _inFrame = false;
}

void Engine::Advance(double seconds, double frame) {
    if (frame <= 0)
        frame = 1.0 / 60.0;
    double left = seconds;
    // The threshold drops rounding leftovers that would add a needless frame. 0.05 s in frames of
    // 0.02 runs as 0.02, 0.02 and 0.01.
    while (left > 1e-9 && !_quit) {
        double step = left < frame ? left : frame;
        Step(step);
        left -= step;
    }
}

int Engine::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!_quit) {
        auto frameStart = clock::now();
        // Measured from frame start to frame start, so it includes the wait and the tasks run
        // during it.
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        Step(dt);
        if (_quit)
            break;
        auto frameLength =
            std::chrono::duration<double>(1.0 / (_targetFrameRate > 0 ? _targetFrameRate : 60));
        RunPostedNowUntil(frameStart + std::chrono::duration_cast<clock::duration>(frameLength));
    }
    SettingsStore::AutoSave(true);
    return _exitCode;
}

void Engine::Quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
    if (!_inFrame)
        NotifyQuit();
}

void Engine::NotifyQuit() {
    if (_quitNotified)
        return;
    // Set before the hooks run, so a Quit called from one of them does not start a second round.
    _quitNotified = true;
    Nodes::QuitAll();
}

Engine::HookId Engine::AddHook(Phase phase, Task hook) {
    auto entry = std::make_shared<Hook>(Hook{_nextHookId++, phase, std::move(hook)});
    _hooks.push_back(entry);
    return entry->id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& hook : _hooks) {
        // Only marked, because RunPhase may be running this very hook; RunPhase erases it when it
        // finishes a phase.
        if (hook->id == id)
            hook->removed = true;
    }
}

void Engine::RunPhase(Phase phase) {
    // Hooks added while running wait for the next frame; removed ones are skipped at once.
    auto snapshot = _hooks;
    for (auto& hook : snapshot) {
        if (hook->phase == phase && !hook->removed)
            hook->fn();
    }
    std::erase_if(_hooks, [](const std::shared_ptr<Hook>& h) { return h->removed; });
}

void Engine::Post(Task task) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(task));
}

void Engine::PostNow(Task task) {
    {
        std::lock_guard lock(_postMutex);
        _now.push_back(std::move(task));
    }
    // Wakes Run if it is waiting between frames; otherwise the task stays queued until RunPosted
    // or the next wait takes it.
    _postedNow.notify_one();
}

// Tasks run after the lock is released, so they may post again without deadlock; what they post
// waits in the emptied queues.
void Engine::RunPosted() {
    std::vector<Task> tasks, now;
    {
        std::lock_guard lock(_postMutex);
        tasks.swap(_posted);
        now.swap(_now);
    }
    for (auto& task : tasks)
        task();
    for (auto& task : now)
        task();
}

void Engine::RunPostedNowUntil(std::chrono::steady_clock::time_point until) {
    while (!_quit) {
        std::vector<Task> now;
        {
            std::unique_lock lock(_postMutex);
            // False means the time is up and the queue is still empty. Work already queued is
            // taken even past the deadline.
            if (!_postedNow.wait_until(lock, until, [this] { return !_now.empty(); }))
                return;
            now.swap(_now);
        }
        for (auto& task : now)
            task();
    }
}

void Engine::SetTargetFrameRate(int fps) {
    _targetFrameRate = fps;
}

void Engine::SetUtcNowMs(int64_t ms) {
    // Subtracts the time already run: at 5 s, setting 100000 stores 95000, and UtcNowMs then reads
    // 100000.
    _utcBaseMs = ms - _elapsedUs / 1000;
}

void Engine::SetFixedDeltaTime(double seconds) {
    // Zero or less is ignored, as the fixed-step loop in Step would never end with it.
    if (seconds > 0)
        _fixedDeltaTime = seconds;
}

void Engine::Reset() {
    // _nextHookId is not restarted, so an id kept from before the reset cannot match a new hook.
    _hooks.clear();
    Input::Clear();
    Timer::Clear();
    Tween::Clear();
    SceneLoader::Clear();
    Routines::Clear();
    {
        std::lock_guard lock(_postMutex);
        _posted.clear();
        _now.clear();
    }
    _elapsedUs = 0;
    _utcBaseMs = SystemUtcMs();
    _deltaTime = 0;
    _fixedDeltaTime = 0.02;
    _fixedAccumulator = 0;
    _frameCount = 0;
    _targetFrameRate = 60;
    _quit = false;
    _quitNotified = false;
    _inFrame = false;
    _exitCode = 0;
}

double Time::time() {
    return Engine::Instance().NowSeconds();
}
double Time::deltaTime() {
    return Engine::Instance().DeltaTime();
}
double Time::fixedDeltaTime() {
    return Engine::Instance().FixedDeltaTime();
}
void Time::setFixedDeltaTime(double seconds) {
    Engine::Instance().SetFixedDeltaTime(seconds);
}
// Reads the same clock as time(), so it stands still within a frame.
double Time::realtimeSinceStartup() {
    return Engine::Instance().NowSeconds();
}
int64_t Time::monotonicMs() {
    return Engine::Instance().MonotonicMs();
}
int64_t Time::nowMs() {
    return Engine::Instance().UtcNowMs();
}
int64_t Time::frameCount() {
    return Engine::Instance().FrameCount();
}

}  // namespace tolvaro
