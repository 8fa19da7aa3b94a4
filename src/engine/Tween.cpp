/*
 * Moves numbers from one value to another over time. To writes the start value and adds a state to
 * one shared list; Tick advances each active state, hands the eased value to its setter and ends
 * it through Finish, as both forms of Kill do. Ended tweens are only marked, and stay listed until
 * the end of a Tick. The list shares ownership with the handle, so dropping the handle does not
 * stop the tween.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvaro {

struct TweenHandle::State {
    const void* target = nullptr;
    double from = 0, to = 0, duration = 0, elapsed = 0;
    Tween::Setter setter;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
    std::function<bool()> alive;
    bool active = true;
};

namespace {

std::vector<std::shared_ptr<TweenHandle::State>>& Active() {
    static std::vector<std::shared_ptr<TweenHandle::State>> tweens;
    return tweens;
}

void Finish(TweenHandle::State& s, bool complete) {
    if (!s.active)
        return;
    // Cleared before any callback runs, so a callback that kills this same tween returns at the
    // check above and the completion cannot run twice.
    s.active = false;
    if (s.alive && !s.alive())
        return;
    if (!complete)
        return;
    // Moved into locals, so what the callbacks capture is released on return even if a handle
    // still holds the state.
    auto setter = std::move(s.setter);
    auto done = std::move(s.onComplete);
    if (setter)
        setter(s.to);
    if (done)
        done();
}

}  // namespace

double Evaluate(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The Back curves leave the 0..1 range: InBack at t = 0.5 gives about -0.088, so a setter can
    // receive values outside from..to.
    constexpr double c1 = 1.70158, c3 = c1 + 1;
    constexpr double kHalfPi = 1.57079632679489661923;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5 ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * (t - 1) * (t - 1) * (t - 1) + c1 * (t - 1) * (t - 1);
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return (1 - std::cos(t * 2 * kHalfPi)) / 2;
        case Ease::InQuart:
            return t * t * t * t;
    }
    return t;
}

void TweenHandle::Kill(bool complete) {
    if (_state)
        Finish(*_state, complete);
}

bool TweenHandle::IsActive() const {
    return _state && _state->active;
}

TweenHandle Tween::To(const void* target, double from, double to, double duration, Setter setter,
                      Ease ease, std::function<void()> onComplete) {
    return To(target, from, to, duration, std::move(setter), ease, std::move(onComplete), {});
}

TweenHandle Tween::To(const void* target, double from, double to, double duration, Setter setter,
                      Ease ease, std::function<void()> onComplete, std::function<bool()> alive) {
    auto s = std::make_shared<TweenHandle::State>();
    s->target = target;
    s->from = from;
    s->to = to;
    // A negative duration counts as 0. Such a tween still shows `from` now and ends on the next
    // Tick, not inside this call.
    s->duration = duration > 0 ? duration : 0;
    s->setter = std::move(setter);
    s->ease = ease;
    s->onComplete = std::move(onComplete);
    s->alive = std::move(alive);
    // Runs before the tween is listed, so a Kill(target) made inside the setter does not find it.
    if (s->setter)
        s->setter(from);
    Active().push_back(s);
    return TweenHandle(s);
}

int Tween::Kill(const void* target, bool complete) {
    int killed = 0;
    // A copy, because callbacks run by Finish may start tweens and reallocate the list. Tweens
    // they start for the same target survive this call.
    auto snapshot = Active();
    for (auto& s : snapshot) {
        if (s->active && s->target == target) {
            Finish(*s, complete);
            ++killed;
        }
    }
    return killed;
}

size_t Tween::ActiveCount() {
    return static_cast<size_t>(
        std::count_if(Active().begin(), Active().end(), [](const auto& s) { return s->active; }));
}

void Tween::Tick(double deltaTime) {
    // Tweens started by a callback of this tick begin moving on the next one.
    auto snapshot = Active();
    for (auto& s : snapshot) {
        if (!s->active)
            continue;
        if (s->alive && !s->alive()) {
            s->active = false;
            continue;
        }
        s->elapsed += deltaTime;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and
        // would otherwise cost one more frame. A zero duration always ends here, so the division
        // below is never by zero.
        if (s->elapsed + 1e-9 >= s->duration) {
            Finish(*s, true);
            continue;
        }
        double k = Evaluate(s->ease, s->elapsed / s->duration);
        // From 10 to 20 with OutQuad, half the time gives k = 0.75 and the value 17.5.
        if (s->setter)
            s->setter(s->from + (s->to - s->from) * k);
    }
    std::erase_if(Active(), [](const auto& s) { return !s->active; });
}

void Tween::Clear() {
    // Marked as well as dropped, so that handles read inactive and a Tick under way skips them in
    // its snapshot.
    for (auto& s : Active())
        s->active = false;
    Active().clear();
}

}  // namespace tolvaro
