#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolvaro {

struct RoutineRun;

// A routine: a coroutine that waits across frames on the engine clock.
//
//     Routine Blink(Node* node) {
//         node->SetActive(false);
//         co_await WaitForSeconds(0.5);
//         node->SetActive(true);
//         co_await WaitUntil([&] { return ready; });
//         co_await OtherRoutine();  // runs the other routine to its end first
//     }
//     owner.StartRoutine(Blink(node));
//
// A started routine runs at once up to its first wait; after that it is resumed in the
// engine's timer phase of a later frame, on the main thread. It belongs to the RoutineOwner
// that started it and never resumes once that owner is gone. An exception that escapes a
// routine is logged and ends it.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from inside another runs it as a child; the parent goes on when the
    // child ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    Handle await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineRun* run = nullptr;
        Handle continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

  private:
    friend class RoutineOwner;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Take() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    Handle _handle;
};

// Resumes once `seconds` of engine time have passed, in a later frame (zero waits one frame).
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
    double seconds;
};

// Resumes `frames` frames later; one means the next frame. Zero or less does not wait.
struct WaitForFrames {
    explicit WaitForFrames(int n) : frames(n) {}
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
    int frames;
};

// Resumes in the first later frame in which `predicate` holds; does not wait when it holds
// already.
//
// g++ 12 destroys a temporary closure written inside a co_await expression twice. Closures
// that capture only references or plain values are unharmed; one that owns something (a
// Handle, a string) must be named first:
//     auto done = [bar] { return !bar || !bar->isShow(); };
//     co_await WaitUntil(done);
struct WaitUntil {
    template <class F>
    requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {
        static_assert(std::is_lvalue_reference_v<F> ||
                          std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
                          std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>,
                      "name a predicate that owns its captures before co_await WaitUntil");
    }
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

// What a caller keeps of a started routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();

  private:
    friend class RoutineOwner;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : _run(std::move(run)) {}
    std::weak_ptr<RoutineRun> _run;
};

// Anything that runs routines: they stop when the owner is destroyed.
class RoutineOwner {
  public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;
    virtual ~RoutineOwner();

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();
    // Routines of this owner that have not ended.
    size_t RunningRoutineCount() const;

  private:
    std::vector<std::weak_ptr<RoutineRun>> _runs;
};

// Engine internals: resume what is due (timer phase); drop every routine (engine reset).
class Routines {
  public:
    static void Tick();
    static void Clear();
    static size_t Count();
};

}  // namespace tolvaro
