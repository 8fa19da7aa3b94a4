#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The short panel that tells the player the new bet multiplies every win ("ALL WINS x3").
// Arguments: the bet and the action run when it closes (its show animation's end closes it).
class QKBetChangeController : public UIPanelBase, public AnimationEventReceiver {
  public:
    static constexpr std::string_view ClassName = "QKBetChangeController";

    static QKBetChangeController* createAndPopup(int32_t bet, std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void Close() override;
    void OnAnimationEvent(std::string_view eventName) override;

    Handle<Text> betLabel;
    int32_t bet = 0;

  protected:
    void OnDestroy() override;

  private:
    std::function<void()> closeCallback;
};

}  // namespace tolvaro
