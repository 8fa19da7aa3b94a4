#pragma once

#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The rules of the battle pass (template at the event's "DesPopup" path): five lines of rules
// and "tap to continue" in the labels "Tip0" to "Tip5" (as many as the template has). Any tap
// closes it once its first second has passed.
class BattlePassDesController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassDesController";
    static constexpr int kMaxLabels = 6;

    bool clickFlag = false;

    static BattlePassDesController* createAndPopup(const std::string& path);

    void Open(const Args& args) override;
    void Update() override;
    void onClose();

  private:
    TimerHandle _clickTimer;
};

}  // namespace tolvaro
