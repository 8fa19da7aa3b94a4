#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// A one-time hint that the shield capacity has grown, pointing at the HUD's shields. Close
// taps count only after the first second; the callback runs when the hint is gone.
//
// Arguments by position: 0 close callback (std::function<void()>).
class QKMoreShieldTipController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKMoreShieldTipController";
    static constexpr int kShieldCapacity = 4;
    static constexpr double kCloseDelay = 1.0;

    Handle<Node> rootNode;
    Handle<Text> desLabel;
    bool canClose = false;

    static QKMoreShieldTipController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickClose();

  protected:
    void OnDestroy() override;

  private:
    std::function<void()> closeCallback;
    TimerHandle _canCloseTimer;
};

}  // namespace tolvaro
