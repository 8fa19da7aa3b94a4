#pragma once

#include <string_view>

#include "engine/Timer.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The short tip at a premium lock of the main screen ("UI/ActivityCommon/BattlePassTextTip"):
// its text is the template's own. A tap anywhere closes it after 0.5 s; it closes itself only
// for a close time above 0.5 s. One at a time.
class BattlePassTextTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassTextTipController";

    Vector3 fromPos;
    float heightOffset = 0;

    static BattlePassTextTipController* createAndPopup(Vector3 pos, float heightOffset,
                                                       float closeTime);
    void Open(const Args& args) override;

  protected:
    void OnDestroy() override;

  private:
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
