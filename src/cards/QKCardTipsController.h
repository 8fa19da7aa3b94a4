#pragma once

#include <string_view>

#include "cards/CardPopupBase.h"
#include "core/Args.h"

namespace tolvaro {

// Announces the album once, when the player reaches its opening island (template
// "UI/Tips/CardTipPopup" with "OkButton"). Argument: the action run once the popup is gone
// (the check queue's next step).
class QKCardTipsController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardTipsController";

    static QKCardTipsController* createAndPopup(std::function<void()> onClosed);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
};

}  // namespace tolvaro
