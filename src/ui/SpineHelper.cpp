/*
 * Starts, queues and stops skeletal animations by track. The overloads that take a Node look up
 * its skeleton and pass it on, and the short playAnim forms use track 0 without looping. Waiting
 * is done with one-shot handlers on the skeleton's onComplete signal, which disconnect themselves.
 */
#include "ui/SpineHelper.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SpineHelper";

// Logs one warning for a null object and another for a missing component; callers then just skip
// their work on null.
SkeletonAnimation* SkeletonOf(Node* object) {
    SkeletonAnimation* skeleton = object ? object->GetComponent<SkeletonAnimation>() : nullptr;
    if (object && !skeleton)
        Log::Warning(kTag, object->name() + " has no skeletal-animation component");
    if (!object)
        Log::Warning(kTag, "skeleton is null");
    return skeleton;
}

}  // namespace

void SpineHelper::playAnim(Node* object, const std::string& animName, Callback callback) {
    playAnim(object, 0, animName, false, std::move(callback));
}

void SpineHelper::playAnim(Node* object, int track, const std::string& animName, bool loop,
                           Callback callback) {
    if (SkeletonAnimation* skeleton = SkeletonOf(object))
        playAnim(skeleton, track, animName, loop, std::move(callback));
}

void SpineHelper::playAnim(SkeletonAnimation* skeleton, const std::string& animName,
                           Callback callback) {
    playAnim(skeleton, 0, animName, false, std::move(callback));
}

void SpineHelper::playAnim(SkeletonAnimation* skeleton, int track, const std::string& animName,
                           bool loop, Callback callback) {
    if (!skeleton) {
        Log::Warning(kTag, "skeleton is null");
        return;
    }
    // The handler ends its own connection on its first call.
    auto connection = std::make_shared<ScopedConnection>();
    *connection = skeleton->onComplete.Connect(
        [connection, callback = std::move(callback)](int, const std::string&) {
            // The handler shares ownership of its connection, which therefore outlives this
            // function. It disconnects before the callback, so a callback that plays another
            // animation does not meet this handler again.
            connection->Disconnect();
            if (callback)
                callback();
        });
    // Comes after the connection, so no completion of this animation can be missed.
    skeleton->SetAnimation(track, animName, loop);
}

void SpineHelper::addAnim(SkeletonAnimation* skeleton, int track, const std::string& animName,
                          bool loop, float delay) {
    if (!skeleton) {
        Log::Warning(kTag, "skeleton is null");
        return;
    }
    // The wait may outlast the skeleton, so the delayed step holds a handle and does nothing once
    // the skeleton is gone.
    Handle<SkeletonAnimation> handle(skeleton);
    auto start = [handle, track, animName, loop, delay] {
        Timer::Post(delay, [handle, track, animName, loop] {
            if (SkeletonAnimation* s = handle.Get())
                s->SetAnimation(track, animName, loop);
        });
    };
    // With nothing on the track no completion would come, so the delay starts now.
    if (skeleton->CurrentAnimation(track).empty()) {
        start();
        return;
    }
    auto connection = std::make_shared<ScopedConnection>();
    *connection =
        skeleton->onComplete.Connect([connection, track, start](int done, const std::string&) {
            // Completions arrive from all tracks: when waiting on track 1, one from track 0 is
            // passed over and the handler stays connected.
            if (done != track)
                return;
            connection->Disconnect();
            start();
        });
}

void SpineHelper::stopAnim(Node* object, int track, float mixDuration) {
    if (SkeletonAnimation* skeleton = SkeletonOf(object))
        stopAnim(skeleton, track, mixDuration);
}

void SpineHelper::stopAnim(SkeletonAnimation* skeleton, int track, float) {
    if (!skeleton) {
        Log::Warning(kTag, "skeleton is null");
        return;
    }
    skeleton->ClearTrack(track);
}

}  // namespace tolvaro
