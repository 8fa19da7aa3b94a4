#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Tells the player once, on the island where the bet opens, that a higher bet multiplies the
// wins; the next spin tells the server the tip was seen. Argument 0: the callback that runs
// when the popup is gone (the next check of the queue).
class QKBetTipsController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKBetTipsController";

    static QKBetTipsController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;

  protected:
    void OnDestroy() override;

  private:
    std::function<void()> closeCallback;
};

}  // namespace tolvaro
