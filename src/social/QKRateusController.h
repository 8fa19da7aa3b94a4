#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// Asks the player to rate the game. Rating marks the player as asked for good before the
// store's review flow starts; when the flow cannot be had or launched, the store page opens.
// Argument: 0 close callback.
class QKRateusController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKRateusController";
    static constexpr const char* kStorePage = "market://details?id=com.tolvaro.client";

    std::function<void()> closeCallback;

    static QKRateusController* createAndPopup(std::function<void()> callback);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onRateApp();
    void onThanks();
    void onClose();

  protected:
    void OnDestroy() override;

  private:
    bool _rating = false;
};

}  // namespace tolvaro
