/*
 * Drives two decorations: a skeleton dragon that loops its idle and sometimes plays an extra
 * animation, and a node that shows and hides itself on timers. The dragon's next animation is
 * chosen in onAnimEnd, which the skeleton's completion signal calls; the second component keeps
 * going because Show schedules the next Show.
 */
#include "ui/MorvokAnimController.h"

#include <random>

#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"

namespace tolvaro {

std::function<Node*(const std::string&, Node&)>& MorvokAnimController::effectFactory() {
    static std::function<Node*(const std::string&, Node&)> factory;
    return factory;
}

void MorvokAnimController::init() {
    // Calling init again replaces the dragon; the old listener is cut before its node is
    // destroyed.
    if (Node* old = _dragonObj.Get()) {
        _listener.Disconnect();
        Node::Destroy(*old);
    }
    _dragonObj.Reset();
    _dragonAnim.Reset();
    Node* dragon = effectFactory() ? effectFactory()(kEffectPath, node()) : nullptr;
    if (!dragon) {
        Log::Warning("MorvokAnimController", "init(): no dragon effect");
        return;
    }
    _dragonObj = Handle<Node>(dragon);
    dragon->transform().position.y = PosY;
    dragon->transform().scale = {animScale, animScale, 1};
    SkeletonAnimation* anim = dragon->GetComponentInChildren<SkeletonAnimation>(true);
    _dragonAnim = Handle<SkeletonAnimation>(anim);
    if (!anim)
        return;
    _listener = anim->onComplete.Connect(
        [this](int track, const std::string& animation) { onAnimEnd(track, animation); });
    dragonIdle();
}

void MorvokAnimController::dragonIdle() {
    if (SkeletonAnimation* anim = _dragonAnim.Get())
        anim->SetAnimation(0, kIdle, true);
}

void MorvokAnimController::onAnimEnd(int, const std::string& animation) {
    if (animation == kFunny) {
        dragonIdle();
        return;
    }
    // A finished idle pass draws a number: 70 to 99 starts the extra animation, so 30 draws in
    // 100, while 69 leaves the idle looping.
    const int draw = roll ? roll() : Util::getRandomNum(0, 100);
    if (draw >= kFunnyFrom)
        if (SkeletonAnimation* anim = _dragonAnim.Get())
            anim->SetAnimation(0, kFunny, false);
}

void MorvokAnimController::OnDestroy() {
    _listener.Disconnect();
}

void FishAnimController::Show() {
    node().SetActive(true);
    // Both timers hold a handle, so one that fires after the component is gone does nothing.
    Handle<FishAnimController> self(this);
    Timer::Post(kShownSeconds, [self] {
        if (FishAnimController* fish = self.Get())
            fish->Hide();
    });
    double cycle = 0;
    if (nextCycle) {
        cycle = nextCycle();
    } else {
        static std::mt19937 random{std::random_device{}()};
        cycle = std::uniform_real_distribution<double>(kMinCycle, kMaxCycle)(random);
    }
    // The cycle runs from this Show to the next and includes the visible second: a cycle of 4
    // leaves 3 seconds hidden. Another outside call to Show would start a second chain of timers.
    Timer::Post(cycle, [self] {
        if (FishAnimController* fish = self.Get())
            fish->Show();
    });
}

void FishAnimController::Hide() {
    node().SetActive(false);
}

}  // namespace tolvaro
