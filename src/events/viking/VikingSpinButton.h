#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

class VikingSpinLayer;

// The viking slot's spin button: a tap spins (or stops automatic spinning); held for 0.9 s
// while the coins still cover the bet, it turns automatic spinning on. The animator triggers it
// sends ("spin_down", "spin_up", "start_auto", "direct_auto", "stop_auto") are each sent only
// when they differ from the last one.
class VikingSpinButton : public Component, public PointerHandler {
  public:
    static constexpr double click_interval = 0.3;
    static constexpr double anim_interval = 0.6;

    Handle<Image> autoSpinLabel;
    Handle<Image> spinButtonNormal;
    Handle<Image> spinButtonPressed;
    Handle<Animator> spinAnimator;
    bool useGradualToAuto = false;

    std::function<void()> OnClickEvent;
    Handle<VikingSpinLayer> handler;

    void setClickEnabled(bool flag) { clickFlag = flag; }
    void SetCheckUI(bool check) { _needCheckUI = check; }
    void reset() { _timeElapsed = -1; }
    void stopAutoSpin();
    void showAutoSpinLabel(bool flag);
    void guideClickSpin();
    void resetAnim();

    bool isAuto() const { return _isAuto; }
    const std::string& currentAnim() const { return _currentAnim; }
    double timeElapsed() const { return _timeElapsed; }

    void OnPointerDown(Vector2 point) override;
    void OnPointerUp(Vector2 point) override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void playAnim(const std::string& name);
    std::string AnimatorState() const;

    double _timeElapsed = -1;
    bool _isAuto = false;
    bool clickFlag = true;
    bool _needCheckUI = false;
    std::string _currentAnim;
};

}  // namespace tolvaro
