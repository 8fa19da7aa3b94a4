/*
 * Turns touches into spins and a long hold into auto spin. A press fires the click event and, if
 * the layer could spin again, starts the hold clock; Update advances it and switches auto spin on,
 * while a release stops it. The clock is off at -1 and runs from 0 upwards. Triggers go through
 * one remembered name, so repeated requests for the same animation are dropped unless SendAnim is
 * called directly.
 */
#include "slot/ui/ReelSpinButton.h"

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "slot/ReelSpinLayer.h"

namespace tolvaro {

void ReelSpinButton::playAnim(const std::string& name) {
    if (name == _currentAnim)
        return;
    SendAnim(name);
}

void ReelSpinButton::SendAnim(const std::string& name) {
    _currentAnim = name;
    if (auto* animator = spinAnimator.Get())
        animator->SetTrigger(name);
}

void ReelSpinButton::stopAutoSpin() {
    _isAuto = false;
    playAnim("stop_auto");
}

void ReelSpinButton::resetAnim() {
    if (_currentAnim == "spin_down")
        playAnim("spin_up");
}

void ReelSpinButton::showAutoSpinLabel(bool flag) {
    if (auto* label = autoSpinLabel.Get())
        label->node().SetActive(flag);
}

void ReelSpinButton::guideClickSpin() {
    playAnim("spin_down");
    if (OnClickEvent)
        OnClickEvent();
    Handle<ReelSpinButton> self(this);
    Timer::Post(0.1, [self] {
        if (auto* button = self.Get())
            button->playAnim("spin_up");
    });
}

void ReelSpinButton::OnPointerDown(Vector2 point) {
    if (!clickFlag)
        return;
    if (_needCheckUI) {
        // Something of the interface drawn over the button takes the touch.
        Node* hit = Input::RaycastAt(point);
        // A hit on the button itself or on one of its descendants is its own touch; only a hit
        // outside that branch blocks the press.
        for (Node* n = hit; n; n = n->parent()) {
            if (n == &node()) {
                hit = nullptr;
                break;
            }
        }
        if (hit)
            return;
    }
    // While auto spin is on, the press keeps the animation as it is but still fires the click
    // event.
    if (!_isAuto)
        playAnim("spin_down");
    if (OnClickEvent)
        OnClickEvent();
    // The hold counts only while another spin could follow the one just started.
    if (auto* layer = handler.Get(); layer && layer->CanSpin())
        _timeElapsed = 0;
}

// The release goes by the state the animator is playing: a wind-up to auto spin is called off with
// stop_auto, while a plain press ends with spin_up.
void ReelSpinButton::OnPointerUp(Vector2) {
    const std::string state = AnimatorState();
    if (state == "spin_start_auto_anim" && !_isAuto)
        playAnim("stop_auto");
    else if ((state == "spin_direct_auto" && !_isAuto) || state == "spin_down_anim")
        playAnim("spin_up");
    else if (!spinAnimator && !_isAuto && _currentAnim == "spin_down")
        playAnim("spin_up");  // no animator to tell its state: the press ends here
    _timeElapsed = -1;
}

void ReelSpinButton::OnEnable() {
    // Sent directly because the last name may already be direct_auto, which playAnim would drop.
    if (_isAuto)
        SendAnim("direct_auto");
}

void ReelSpinButton::Update() {
    if (_timeElapsed <= -1 || !AutoSpinAllowed())
        return;
    _timeElapsed += Time::deltaTime();
    // With the gradual option the wind-up begins after 0.3 s of holding; auto spin itself begins
    // after 0.3 + 0.6 = 0.9 s.
    if (useGradualToAuto && _timeElapsed > click_interval)
        playAnim("start_auto");
    if (!_isAuto && _timeElapsed > click_interval + anim_interval) {
        playAnim("direct_auto");
        // Set before AutoSpin runs, so code reached from there already sees isAuto() as true.
        _isAuto = true;
        if (auto* layer = handler.Get())
            layer->AutoSpin();
        _timeElapsed = -1;
    }
}

std::string ReelSpinButton::AnimatorState() const {
    if (auto* animator = spinAnimator.Get())
        return animator->playing();
    return {};
}

}  // namespace tolvaro
