#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Input.h"

namespace tolvaro {

class Animator;
class Image;
class ReelSpinLayer;

// The button under a reel slot: a press spins (or stops auto spin); held past the click and
// animation intervals while another spin could follow, it turns auto spin on. It animates through
// its animator's triggers, each sent only when it differs from the last one. A slot says whether
// auto spin is open to the player, whether a touch first asks if something drawn over the button
// takes it, and how the button shows that auto spin stopped.
class ReelSpinButton : public Component, public PointerHandler {
  public:
    static constexpr double click_interval = 0.3;
    static constexpr double anim_interval = 0.6;

    Handle<Image> autoSpinLabel;
    Handle<Image> spinButtonNormal;
    Handle<Image> spinButtonPressed;
    Handle<Animator> spinAnimator;
    bool useGradualToAuto = false;

    std::function<void()> OnClickEvent;
    Handle<ReelSpinLayer> handler;

    void playAnim(const std::string& name);
    virtual void stopAutoSpin();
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
    explicit ReelSpinButton(bool checkUI) : _needCheckUI(checkUI) {}

    void OnEnable() override;
    void Update() override;
    // Whether holding the button may turn auto spin on.
    virtual bool AutoSpinAllowed() const { return true; }
    // Sends the trigger even when it was the last one sent.
    void SendAnim(const std::string& name);

    bool _isAuto = false;

  private:
    std::string AnimatorState() const;

    double _timeElapsed = -1;
    std::string _currentAnim;
    bool _needCheckUI;
    bool clickFlag = true;
};

}  // namespace tolvaro
