#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Input.h"

namespace tolvaro {

class Animator;
class HPirateSpinLayer;
class Image;

// The big button under the slot: a press spins (or stops auto spin), holding it turns auto spin
// on once the player's island allows it. It animates through its animator's triggers; the slot
// manager re-skins its pictures.
class SpinButton : public Component, public PointerHandler {
  public:
    static constexpr double click_interval = 0.3;
    static constexpr double anim_interval = 0.6;

    Handle<Image> autoSpinLabel;
    Handle<Image> spinBack;
    Handle<Image> spinFront;
    Handle<Image> spinButtonNormal;
    Handle<Image> spinButtonPressed;
    Handle<Animator> spinAnimator;
    bool useGradualToAuto = false;

    std::function<void()> OnClickEvent;
    Handle<HPirateSpinLayer> handler;

    void playAnim(const std::string& name);
    void stopAutoSpin();
    void resetAnim();
    void showAutoSpinLabel(bool flag);
    void guideClickSpin();
    void setClickEnabled(bool flag) { clickFlag = flag; }
    bool clickEnabled() const { return clickFlag; }
    void reset() { _timeElapsed = -1; }
    void SetCheckUI(bool check) { _needCheckUI = check; }

    bool isAuto() const { return _isAuto; }
    const std::string& currentAnim() const { return _currentAnim; }
    double timeElapsed() const { return _timeElapsed; }

    void OnPointerDown(Vector2 point) override;
    void OnPointerUp(Vector2 point) override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    std::string AnimatorState() const;

    double _timeElapsed = -1;
    bool _isAuto = false;
    std::string _currentAnim;
    bool _needCheckUI = true;
    bool clickFlag = true;
};

}  // namespace tolvaro
