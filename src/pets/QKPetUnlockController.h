#pragma once

#include <functional>
#include <string_view>

#include "ui/UIPopupBase.h"

namespace tolvaro {

// Tells the player that pets are available. Opening it marks the tutorial step of the pet
// unlock popup finished, so it is offered once, however it is closed. Arguments: 0 close
// action (std::function<void()>), run once when the popup goes. Template
// "UI/Pet/PetUnlockPopup": "CloseButton".
class QKPetUnlockController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKPetUnlockController";

    static QKPetUnlockController* createAndPopup(std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClose() { Close(); }

  protected:
    void OnDestroy() override;

  private:
    std::function<void()> closeCallback;
};

}  // namespace tolvaro
