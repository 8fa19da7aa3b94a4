#include "engine/Timer.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"

namespace tolvaro {

struct TimerHandle::State {
    double due = 0;
    double interval = 0;
    int remaining = 1;  // < 0: for ever
    std::function<void()> fn;
    bool active = true;
};

namespace {

std::vector<std::shared_ptr<TimerHandle::State>>& Timers() {
    static std::vector<std::shared_ptr<TimerHandle::State>> timers;
    return timers;
}

std::shared_ptr<TimerHandle::State> Schedule(double interval, std::function<void()> fn, int count) {
    auto state = std::make_shared<TimerHandle::State>();
    state->interval = interval < 0 ? 0 : interval;
    state->due = Engine::Instance().NowSeconds() + state->interval;
    state->remaining = count == 0 ? 1 : count;
    state->fn = std::move(fn);
    Timers().push_back(state);
    return state;
}

}  // namespace

void TimerHandle::Cancel() {
    if (_state)
        _state->active = false;
}

bool TimerHandle::IsActive() const {
    return _state && _state->active;
}

TimerHandles& TimerHandles::operator+=(TimerHandle handle) {
    std::erase_if(_handles, [](const TimerHandle& h) { return !h.IsActive(); });
    _handles.push_back(std::move(handle));
    return *this;
}

TimerHandle Timer::Delay(double seconds, std::function<void()> fn) {
    return Repeat(seconds, std::move(fn), 1);
}

TimerHandle Timer::Repeat(double interval, std::function<void()> fn, int count) {
    return TimerHandle(Schedule(interval, std::move(fn), count));
}

void Timer::Post(double seconds, std::function<void()> fn) {
    Schedule(seconds, std::move(fn), 1);
}

void Timer::Tick() {
    const double now = Engine::Instance().NowSeconds();
    // A repeating timer that fell behind fires once per frame until it has caught up.
    auto due = [now](const std::shared_ptr<TimerHandle::State>& timer) {
        return timer->active && timer->due <= now + 1e-9;
    };
    // Most frames fire nothing and skip the copy.
    if (std::ranges::any_of(Timers(), due)) {
        // Callbacks may add or cancel timers; the ones added now wait for a later frame.
        auto snapshot = Timers();
        for (auto& timer : snapshot) {
            if (!due(timer))
                continue;
            if (timer->remaining > 0)
                --timer->remaining;
            if (timer->remaining == 0)
                timer->active = false;
            timer->due += timer->interval > 0 ? timer->interval : 0;
            // The snapshot keeps the timer, and so its callback, alive through the call.
            timer->fn();
        }
    }
    std::erase_if(Timers(), [](const auto& t) { return !t->active; });
}

void Timer::Clear() {
    for (auto& timer : Timers())
        timer->active = false;
    Timers().clear();
}

}  // namespace tolvaro
