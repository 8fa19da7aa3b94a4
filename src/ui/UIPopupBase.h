#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "ui/UIBase.h"

namespace tolvaro {

class UIPopupMaskController;

// A popup: counted as open from Open to the end of its close, shown over its own dim mask,
// with optional "open", "close" and "fake_close" animations whose ends call ShowOver,
// HideOver and FakeHideOver.
class UIPopupBase : public UIBase, public AnimationEventReceiver {
  public:
    Handle<UIPopupMaskController> maskController;
    Handle<Animator> popupAnimator;
    bool popupAnimFlag = true;
    int backAlpha = 145;
    bool hideOnce = false;
    bool destroyImmediately = false;
    // False for a board that shows itself over the flow without counting among the open
    // popups; set before Open.
    bool countedAsOpen = true;

    void Close() override;
    void Open(const Args& args) override;
    void Hide() override;
    void Show(const Args& args) override;

    virtual void SetMask(UIPopupMaskController* maskCtrl);
    virtual void ShowOver();
    virtual void FakeHide(bool hideMask);
    virtual void ShowMask();
    virtual void FakeHideOver();
    virtual void HideOver();
    virtual void HideMask();

    void setDestroyImmediately(bool value) { destroyImmediately = value; }
    // Closes on the next timer tick (after the manager has given the popup its mask).
    void delayClose();

    void OnAnimationEvent(std::string_view eventName) override;
};

// Popups drawn over every ordinary popup (the notice dialogs).
class UIHighestPopupBase : public UIPopupBase {};

}  // namespace tolvaro
