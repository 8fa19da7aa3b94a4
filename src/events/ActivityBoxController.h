#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UIEvent.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The component on each gift-box animation: the opening clip's end event
// ("showBoxAnimEnd") raises animEndEvent.
class BoxController : public Component, public AnimationEventReceiver {
  public:
    UIEvent<> animEndEvent;
    void showBoxAnimEnd() { animEndEvent.Invoke(); }
    void OnAnimationEvent(std::string_view eventName) override;
};

// A full-screen element that opens one of ten animated gift boxes before a reward popup shows
// what was inside. Box n is the shared animation "gift_box<n>"; a missing one falls back to
// the first.
class ActivityBoxController : public UIMaskBase {
  public:
    static constexpr std::string_view ClassName = "ActivityBoxController";
    static constexpr int32_t kBoxes = 10;

    std::function<void()> closeCallback;
    int32_t _boxIndex = 0;
    Handle<BoxController> _boxController;

    static ActivityBoxController* createActivityBox(int32_t boxIndex);
    // The shared animation's name for a box index: clamped to the ten boxes.
    static std::string BoxName(int32_t boxIndex);

    void Open(const Args& args) override;
    // Starts the opening; `callback` runs once when it has ended (at once without a box).
    void showBoxAnim(std::function<void()> callback);
    void closeBoxAnim();
    const std::string& shownBox() const { return _shownBox; }

  private:
    void Opened();

    std::function<void()> _callback;
    std::string _shownBox;
};

}  // namespace tolvaro
