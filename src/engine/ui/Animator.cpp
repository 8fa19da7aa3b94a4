/*
 * Times clips, particle effects and skeleton tracks without drawing them. ReadTemplate supplies
 * the lengths and settings, Update adds the frame's delta to the elapsed time, and an end is
 * reported to receivers or listeners. Those may restart or destroy the component, so state is
 * settled before they are called.
 */
#include "engine/ui/Animator.h"

#include <boost/json.hpp>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace tolvaro {

// The trigger is remembered even when no clip has its name. A clip that is interrupted, or
// restarted by its own trigger, does not raise its event for the cut-off play.
void Animator::SetTrigger(const std::string& name) {
    _triggers.insert(name);
    if (_clips.contains(name)) {
        _playing = name;
        _elapsed = 0;
    }
}

// Forgets the flag only; a clip already playing runs on. The end of a clip does not reset its
// trigger either.
void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
}

void Animator::Update() {
    if (_playing.empty())
        return;
    _elapsed += Time::deltaTime();
    const Clip& clip = _clips[_playing];
    if (_elapsed + 1e-9 < clip.length)
        return;
    // Copied and cleared before the calls, so a receiver can replace the clip or set a trigger
    // that starts the next one without it being wiped afterwards.
    std::string event = clip.event;
    _playing.clear();
    if (event.empty())
        return;
    Handle<Animator> self(this);
    for (auto* receiver : node().GetComponents<AnimationEventReceiver>()) {
        // An earlier receiver may have destroyed this animator, and the remaining pointers may
        // have gone with its node.
        if (!self)
            return;
        receiver->OnAnimationEvent(event);
    }
}

void Animator::ReadTemplate(const boost::json::object& fields) {
    const auto* clips = fields.if_contains("clips");
    if (!clips || !clips->is_object())
        return;
    for (const auto& [name, spec] : clips->get_object()) {
        Clip clip;
        // A bare number is short for a clip with that length and no event.
        if (auto length = json::AsDouble(spec)) {
            clip.length = *length;
        } else if (spec.is_object()) {
            json::Reader r(spec, "Animator");
            clip.length = r.Double("length");
            clip.event = r.String("event");
        }
        _clips[std::string(name)] = clip;
    }
}

void ParticleEffect::Play() {
    _playing = true;
    _elapsed = 0;
}

void ParticleEffect::Stop() {
    if (!_playing)
        return;
    // Cleared before the event, so a listener may call Play again; the check above keeps a second
    // Stop from notifying twice.
    _playing = false;
    onStopped.Invoke();
}

void ParticleEffect::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleEffect::Update() {
    // A looping effect gathers no time and ends only through Stop.
    if (!_playing || loop)
        return;
    _elapsed += Time::deltaTime();
    if (_elapsed + 1e-9 >= duration)
        Stop();
}

void ParticleEffect::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "ParticleEffect");
    duration = r.Double("duration", duration);
    loop = r.Bool("loop", loop);
    playOnAwake = r.Bool("playOnAwake", playOnAwake);
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& animation, bool loop) {
    if (!_lengths.contains(animation))
        return false;
    // Replaces whatever the track was playing, from the start and without onComplete for the old
    // animation.
    _tracks[track] = Track{animation, loop, 0};
    return true;
}

void SkeletonAnimation::ClearTrack(int track) {
    _tracks.erase(track);
}

std::string SkeletonAnimation::CurrentAnimation(int track) const {
    auto it = _tracks.find(track);
    return it == _tracks.end() ? std::string() : it->second.animation;
}

void SkeletonAnimation::Update() {
    double dt = Time::deltaTime();
    // Gathered first and reported after the loop, because a listener may call SetAnimation or
    // ClearTrack and change the map being walked.
    std::vector<std::pair<int, std::string>> completed;
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        Track& t = it->second;
        double length = _lengths[t.animation];
        t.elapsed += dt;
        if (t.elapsed + 1e-9 < length) {
            ++it;
            continue;
        }
        completed.emplace_back(it->first, t.animation);
        if (t.loop && length > 0) {
            // Drops whole rounds and keeps the rest: length 0.5 with 1.2 elapsed leaves 0.2.
            // Several rounds within one frame still report a single completion.
            t.elapsed -= length * static_cast<int>((t.elapsed + 1e-9) / length);
            ++it;
        } else if (t.loop) {
            // A looping animation of zero length completes once per frame; it is kept apart to
            // avoid dividing by zero.
            t.elapsed = 0;
            ++it;
        } else {
            it = _tracks.erase(it);
        }
    }
    Handle<SkeletonAnimation> self(this);
    for (const auto& [track, animation] : completed) {
        if (!self)
            return;
        onComplete.Invoke(track, animation);
    }
}

void SkeletonAnimation::ReadTemplate(const boost::json::object& fields) {
    const auto* anims = fields.if_contains("animations");
    if (!anims || !anims->is_object())
        return;
    for (const auto& [name, length] : anims->get_object()) {
        if (auto l = json::AsDouble(length))
            _lengths[std::string(name)] = *l;
    }
}

}  // namespace tolvaro
