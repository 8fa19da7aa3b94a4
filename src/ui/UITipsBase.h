#pragma once

#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "ui/UIBase.h"

namespace tolvaro {

// A tip: not counted as a popup and given no mask; optionally closed by a tap anywhere (or
// anywhere outside its content) once `canCloseTime` has passed.
class UITipsBase : public UIBase, public AnimationEventReceiver {
  public:
    bool tapToClose = false;
    float canCloseTime = 0;
    bool canClose = true;
    bool tapAnyWhereToClose = true;
    Handle<Animator> popupAnimator;

    void Close() override;
    void Open(const Args& args) override;
    virtual void ShowOver();

    void activeTapToClose(float closeTime, bool tapAnyWhere);
    void addFullScreenCloseButton();
    void onClickClose();
    void HideOver();

    void OnAnimationEvent(std::string_view eventName) override;
};

}  // namespace tolvaro
