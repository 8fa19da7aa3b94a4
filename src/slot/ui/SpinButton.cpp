#include "slot/ui/SpinButton.h"

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "slot/HPirateSpinLayer.h"

namespace tolvaro {

void SpinButton::playAnim(const std::string& name) {
    if (name == _currentAnim)
        return;
    _currentAnim = name;
    if (auto* animator = spinAnimator.Get())
        animator->SetTrigger(name);
}

void SpinButton::stopAutoSpin() {
    _isAuto = false;
    _currentAnim = "stop_auto";
    if (auto* animator = spinAnimator.Get())
        animator->SetTrigger("stop_auto");
}

void SpinButton::resetAnim() {
    if (_currentAnim == "spin_down")
        playAnim("spin_up");
}

void SpinButton::showAutoSpinLabel(bool flag) {
    if (auto* label = autoSpinLabel.Get())
        label->node().SetActive(flag);
}

void SpinButton::guideClickSpin() {
    playAnim("spin_down");
    if (OnClickEvent)
        OnClickEvent();
    Handle<SpinButton> self(this);
    Timer::Post(0.1, [self] {
        if (auto* button = self.Get())
            button->playAnim("spin_up");
    });
}

void SpinButton::OnPointerDown(Vector2 point) {
    if (!clickFlag)
        return;
    if (_needCheckUI) {
        // Something of the interface drawn over the button takes the touch.
        Node* hit = Input::RaycastAt(point);
        for (Node* n = hit; n; n = n->parent()) {
            if (n == &node()) {
                hit = nullptr;
                break;
            }
        }
        if (hit)
            return;
    }
    if (!_isAuto)
        playAnim("spin_down");
    if (OnClickEvent)
        OnClickEvent();
    if (auto* layer = handler.Get(); layer && layer->CanSpin())
        _timeElapsed = 0;
}

void SpinButton::OnPointerUp(Vector2) {
    const std::string state = AnimatorState();
    if (state == "spin_start_auto_anim" && !_isAuto)
        playAnim("stop_auto");
    else if ((state == "spin_direct_auto" && !_isAuto) || state == "spin_down_anim")
        playAnim("spin_up");
    else if (!spinAnimator && !_isAuto && _currentAnim == "spin_down")
        playAnim("spin_up");  // no animator to tell its state: the press ends here
    _timeElapsed = -1;
}

void SpinButton::OnEnable() {
    if (_isAuto) {
        _currentAnim = "direct_auto";
        if (auto* animator = spinAnimator.Get())
            animator->SetTrigger("direct_auto");
    }
}

void SpinButton::Update() {
    if (_timeElapsed <= -1 || !HPirateSpinLayer::CanAutoSpin())
        return;
    _timeElapsed += Time::deltaTime();
    if (useGradualToAuto && _timeElapsed > click_interval)
        playAnim("start_auto");
    if (!_isAuto && _timeElapsed > click_interval + anim_interval) {
        playAnim("direct_auto");
        _isAuto = true;
        if (auto* layer = handler.Get())
            layer->AutoSpin();
        _timeElapsed = -1;
    }
}

std::string SpinButton::AnimatorState() const {
    if (auto* animator = spinAnimator.Get())
        return animator->playing();
    return {};
}

}  // namespace tolvaro
