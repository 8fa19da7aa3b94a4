/*
 * Runs coroutines across engine frames. StartRoutine wraps a coroutine in a shared RoutineRun,
 * held by a global list while owners and handles keep weak references, and resumes it at once.
 * Each wait records on the run which coroutine is suspended and what it waits for; Routines::Tick
 * polls the runs and resumes those that are due. Stopping a run destroys its outermost frame, but
 * not while the run is executing: Resume then does it after the coroutine has suspended.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace tolvaro {

// One started routine: its outermost coroutine frame, the innermost one that waits, and
// what it waits for.
struct RoutineRun {
    enum class Wait { None, Seconds, Frames, Until };

    Routine::Handle root;
    Routine::Handle leaf;
    Wait wait = Wait::None;
    int64_t eligibleFrame = 0;  // the first frame in which it may resume
    // Engine time in seconds; meaningful only for Wait::Seconds.
    double due = 0;
    std::function<bool()> predicate;
    // True while the coroutine executes, when its frames must not be destroyed.
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

namespace {

std::vector<std::shared_ptr<RoutineRun>>& Runs() {
    static std::vector<std::shared_ptr<RoutineRun>> runs;
    return runs;
}

// Waits begun outside a frame (before the first Step, or between frames) may end in the very
// next frame; waits begun inside frame N end in frame N + 1 at the earliest.
int64_t NextFrame() {
    const Engine& engine = Engine::Instance();
    return engine.FrameCount() + (engine.InFrame() ? 1 : 0);
}

// The handles are cleared before the destroy, because destructors of the coroutine's locals may
// call back into this run. A second call finds no root and destroys nothing.
void DestroyFrames(RoutineRun& run) {
    run.finished = true;
    run.predicate = nullptr;
    if (run.root) {
        Routine::Handle root = run.root;
        run.root = {};
        run.leaf = {};
        root.destroy();  // destroys awaited children with it
    }
}

void Resume(RoutineRun& run) {
    run.running = true;
    // Reset before resuming, since the coroutine records its next wait while it runs.
    run.wait = RoutineRun::Wait::None;
    run.leaf.resume();
    run.running = false;
    if (run.finished || run.stopped)
        DestroyFrames(run);
}

// A child shares its parent's run, so a wait inside nested routines makes the innermost one the
// leaf to resume.
RoutineRun& RunOf(Routine::Handle h, RoutineRun::Wait wait) {
    RoutineRun& run = *h.promise().run;
    run.leaf = h;
    run.wait = wait;
    run.eligibleFrame = NextFrame();
    return run;
}

bool Due(const RoutineRun& run, int64_t frame, double now) {
    if (frame < run.eligibleFrame)
        return false;
    switch (run.wait) {
        case RoutineRun::Wait::Seconds:
            // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
            // still ends a wait due at 1.
            return now + 1e-9 >= run.due;
        case RoutineRun::Wait::Frames:
            return true;
        case RoutineRun::Wait::Until:
            return run.predicate && run.predicate();
        case RoutineRun::Wait::None:
            break;
    }
    return false;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = other.Take();
    }
    return *this;
}

// A started root was taken out by Take, so this frees unstarted routines and awaited children,
// whose Routine objects live in the parent's frame.
Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

// Returning the child's handle starts it at once. It needs the run for its own waits and the
// continuation to wake its parent.
Routine::Handle Routine::await_suspend(Handle parent) noexcept {
    _handle.promise().run = parent.promise().run;
    _handle.promise().continuation = parent;
    return _handle;
}

// A finished child hands control to its parent within the same frame. Without a parent, or once
// stopped, the run ends and control returns to Resume, which frees the frames.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation && !promise.run->stopped)
        return promise.continuation;
    promise.run->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine", "a routine ended with an exception: " + what);
    run->stopped = true;  // the awaiting parents do not go on either
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RunOf(h, RoutineRun::Wait::Seconds).due = Engine::Instance().NowSeconds() + seconds;
}

void WaitForFrames::await_suspend(Routine::Handle h) const noexcept {
    RoutineRun& run = RunOf(h, RoutineRun::Wait::Frames);
    // NextFrame already counts one frame: a wait of 3 begun inside frame 10 gives 11 + 2 = 13.
    run.eligibleFrame += frames - 1;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RunOf(h, RoutineRun::Wait::Until).predicate = std::move(predicate);
}

bool RoutineHandle::IsRunning() const {
    auto run = _run.lock();
    return run && !run->finished && !run->stopped;
}

void RoutineHandle::Stop() {
    auto run = _run.lock();
    if (!run || run->finished)
        return;
    run->stopped = true;
    // A routine that stops itself is torn down once it has suspended.
    if (!run->running)
        DestroyFrames(*run);
}

RoutineOwner::~RoutineOwner() {
    StopAllRoutines();
}

RoutineHandle RoutineOwner::StartRoutine(Routine routine) {
    std::erase_if(_runs, [](const std::weak_ptr<RoutineRun>& r) {
        auto run = r.lock();
        return !run || run->finished;
    });
    Routine::Handle root = routine.Take();
    if (!root)
        return {};
    auto run = std::make_shared<RoutineRun>();
    run->root = root;
    run->leaf = root;
    root.promise().run = run.get();
    // Listed before the first resume, so the routine can already be stopped through its owner
    // during that step.
    Runs().push_back(run);
    _runs.push_back(run);
    RoutineHandle handle(run);
    Resume(*run);
    return handle;
}

void RoutineOwner::StopAllRoutines() {
    // Moved out first, because destroying frames runs destructors that may reach this owner's
    // list.
    auto runs = std::move(_runs);
    _runs.clear();
    for (auto& r : runs)
        RoutineHandle(r).Stop();
}

size_t RoutineOwner::RunningRoutineCount() const {
    size_t n = 0;
    for (const auto& r : _runs)
        n += RoutineHandle(r).IsRunning() ? 1 : 0;
    return n;
}

void Routines::Tick() {
    const Engine& engine = Engine::Instance();
    int64_t frame = engine.FrameCount();
    double now = engine.NowSeconds();
    // Routines started while this runs wait for a later frame.
    auto snapshot = Runs();
    for (auto& run : snapshot) {
        // The snapshot can hold runs that an earlier one in this pass has stopped.
        if (run->finished || run->stopped || run->running || !run->leaf)
            continue;
        if (Due(*run, frame, now))
            Resume(*run);
    }
    std::erase_if(Runs(), [](const std::shared_ptr<RoutineRun>& r) {
        return (r->finished || r->stopped) && !r->running;
    });
}

// A routine that is executing during the reset is only marked here; Resume frees its frames once
// it suspends.
void Routines::Clear() {
    auto runs = std::move(Runs());
    Runs().clear();
    for (auto& run : runs) {
        run->stopped = true;
        if (!run->running)
            DestroyFrames(*run);
    }
}

size_t Routines::Count() {
    size_t n = 0;
    for (const auto& run : Runs())
        n += (!run->finished && !run->stopped) ? 1 : 0;
    return n;
}

}  // namespace tolvaro
