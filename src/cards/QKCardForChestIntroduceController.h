#pragma once

#include <functional>
#include <string_view>

#include "cards/CardPopupBase.h"

namespace tolvaro {

// Introduces card trading once (template "UI/Card/CardForChestIntroducePopup": "OkButton",
// "CloseButton"): opening it marks the introduction seen; its button leads to the album.
// Argument: the action run once the popup is gone.
class QKCardForChestIntroduceController : public CardPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardForChestIntroduceController";

    static QKCardForChestIntroduceController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnOk();
};

}  // namespace tolvaro
