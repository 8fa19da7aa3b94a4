/*
 * Times the looping sound, the smoke and the hammer around a server request of unknown length.
 * Show() starts them and notes the time; Hide() either ends at once or waits out the minimum and
 * goes on to Finish(). The single _timer holds whichever delay is pending, so cancelling it stops
 * the sequence at that point. Delayed callbacks reach the controller through a handle and do
 * nothing once it is gone.
 */
#include "island/BuildAnimController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/NodeTweens.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"

namespace tolvaro {

void BuildAnimController::Show() {
    _timer.Cancel();
    _audioId = AudioManager::Instance().playEffectSound(std::string(AudioNames::Build_Ing), true);
    // A pooled animation comes back with its hammer shrunk to zero by the last Hide(), so the
    // scale must be restored before each showing.
    if (Node* hammer = hammerAndSaw.Get()) {
        Tween::Kill(hammer);
        hammer->transform().scale = {1, 1, 1};
    }
    if (ParticleEffect* smoke = smokeParticle.Get()) {
        smoke->loop = true;
        smoke->node().SetActive(true);
        smoke->Play();
    }
    _beginBuildTime = Time::time();
}

void BuildAnimController::Stop() {
    if (_audioId >= 0 && AudioManager::HasInstance())
        AudioManager::Instance().stopAudio(_audioId);
    // The value -1 means no sound is playing; it makes Playing() false and a repeated Stop()
    // harmless to other sounds.
    _audioId = -1;
    if (ParticleEffect* smoke = smokeParticle.Get()) {
        smoke->Stop();
        smoke->node().SetActive(false);
    }
}

void BuildAnimController::Hide(std::function<void()> onBeginFinished, bool waitForAnimEnd,
                               std::function<void()> onFinished) {
    _timer.Cancel();
    if (!waitForAnimEnd) {
        // A failed build shows nothing more.
        Stop();
        if (Node* hammer = hammerAndSaw.Get())
            hammer->transform().scale = {0, 0, 1};
        if (onBeginFinished)
            onBeginFinished();
        if (onFinished)
            onFinished();
        return;
    }
    // With Show() at 10.0 and an answer at 10.6, 0.9 seconds are left to wait. An answer at 12.0
    // gives a negative rest, clamped to 0, and Finish() starts directly.
    const double left = std::max(0.0, _beginBuildTime + MIN_BUILD_DURATION - Time::time());
    if (left <= 0) {
        Finish(std::move(onBeginFinished), std::move(onFinished));
        return;
    }
    Handle<BuildAnimController> self(this);
    _timer = Timer::Delay(left, [self, onBeginFinished, onFinished] {
        if (BuildAnimController* c = self.Get())
            c->Finish(onBeginFinished, onFinished);
    });
}

void BuildAnimController::Finish(std::function<void()> onBeginFinished,
                                 std::function<void()> onFinished) {
    if (onBeginFinished)
        onBeginFinished();
    Handle<BuildAnimController> self(this);
    // After onBeginFinished come 0.5 seconds of smoke, 0.4 of shrinking and 0.5 of pause, so
    // onFinished follows about 1.4 seconds later.
    _timer = Timer::Delay(kStopDelay, [self, onFinished] {
        BuildAnimController* c = self.Get();
        if (!c)
            return;
        c->Stop();
        Node* hammer = c->hammerAndSaw.Get();
        // Used with and without a hammer, so a template lacking one skips the shrink but still
        // reaches onFinished.
        auto pause = [self, onFinished] {
            if (BuildAnimController* d = self.Get())
                d->_timer = Timer::Delay(kFinishPause, [onFinished] {
                    if (onFinished)
                        onFinished();
                });
        };
        if (hammer)
            DOScale(*hammer, 0, kHammerShrink, Ease::Linear, pause);
        else
            pause();
    });
}

void BuildAnimController::OnDestroy() {
    _timer.Cancel();
    Stop();
}

}  // namespace tolvaro
