#pragma once

#include <functional>
#include <string>

namespace tolvaro {

class Node;
class SkeletonAnimation;

// One-line operations on skeletal animations. The callback of playAnim runs once, on the first
// completion the skeleton reports after the call (of any animation on any track), so a looping
// animation calls back at the end of its first cycle. A missing skeleton logs a warning and
// does nothing.
class SpineHelper {
  public:
    using Callback = std::function<void()>;

    static void playAnim(Node* object, const std::string& animName, Callback callback = {});
    static void playAnim(Node* object, int track, const std::string& animName, bool loop,
                         Callback callback = {});
    static void playAnim(SkeletonAnimation* skeleton, const std::string& animName,
                         Callback callback = {});
    static void playAnim(SkeletonAnimation* skeleton, int track, const std::string& animName,
                         bool loop, Callback callback = {});
    // Queues the animation on the track after the one playing there, `delay` seconds after it
    // ends (at once, after the delay, when the track is empty).
    static void addAnim(SkeletonAnimation* skeleton, int track, const std::string& animName,
                        bool loop, float delay);
    // Fades the track out; the headless skeleton has no mixing, so the track just stops.
    static void stopAnim(Node* object, int track, float mixDuration);
    static void stopAnim(SkeletonAnimation* skeleton, int track, float mixDuration);
};

}  // namespace tolvaro
