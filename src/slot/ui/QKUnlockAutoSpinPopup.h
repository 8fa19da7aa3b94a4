#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Tells the player once that holding the spin button now spins on its own. Argument 0: the
// callback that runs when the popup is gone (the next check of the queue).
class QKUnlockAutoSpinPopup : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKUnlockAutoSpinPopup";

    static QKUnlockAutoSpinPopup* CreateAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;

  protected:
    void OnDestroy() override;

  private:
    std::function<void()> _closeCallback;
    Handle<Button> _okButton;
};

}  // namespace tolvaro
