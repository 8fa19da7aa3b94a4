#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Receives the events that animation clips raise when they end ("ShowOver", "HideOver", ...).
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view eventName) = 0;
};

// Plays named clips when their trigger is set. Each clip has a length and, optionally, an event
// raised when it ends; both come from the template:
//   {"type": "Animator", "clips": {"open": {"length": 0.3, "event": "ShowOver"}, ...}}
// The event goes to every AnimationEventReceiver on the same node. Clips advance on the engine
// clock while the node is active; a new trigger interrupts the clip that is playing.
class Animator : public Component, public TemplateComponent {
  public:
    struct Clip {
        double length = 0;
        std::string event;
    };

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return _triggers.contains(name); }
    bool HasClip(const std::string& name) const { return _clips.contains(name); }
    void SetClip(const std::string& name, Clip clip) { _clips[name] = std::move(clip); }
    // The clip playing now, or empty.
    const std::string& playing() const { return _playing; }

    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Update() override;

  private:
    std::map<std::string, Clip> _clips;
    std::set<std::string> _triggers;
    std::string _playing;
    double _elapsed = 0;
};

// A particle system that plays for its duration (or until stopped when it loops) and then
// calls its stop callback.
class ParticleEffect : public Component, public TemplateComponent {
  public:
    double duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    UIEvent<> onStopped;

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool _playing = false;
    double _elapsed = 0;
};

// A skeletal animation with named animations of fixed lengths played on numbered tracks. The
// completion callback runs at the end of each play (each round of a looping one).
class SkeletonAnimation : public Component, public TemplateComponent {
  public:
    UIEvent<int, const std::string&> onComplete;

    // False (and nothing plays) for an animation the skeleton does not have.
    bool SetAnimation(int track, const std::string& animation, bool loop);
    void ClearTrack(int track);
    std::string CurrentAnimation(int track) const;
    bool HasAnimation(const std::string& name) const { return _lengths.contains(name); }
    // Seconds one play of the animation lasts; 0 for one the skeleton does not have.
    double AnimationLength(const std::string& name) const {
        auto it = _lengths.find(name);
        return it == _lengths.end() ? 0.0 : it->second;
    }
    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Update() override;

  private:
    struct Track {
        std::string animation;
        bool loop = false;
        double elapsed = 0;
    };
    std::map<std::string, double> _lengths;
    std::map<int, Track> _tracks;
};

}  // namespace tolvaro
