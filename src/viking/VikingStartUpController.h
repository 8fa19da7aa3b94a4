#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class VikingQuestActivity;

// The viking quest's start-up gift, handed out once: the collect button claims it through the
// event (a second tap meanwhile sends nothing); the items are then presented (and credited)
// and the popup closes. A refusal shows its text and closes; a time-out shows the notice and
// waits for another tap. Template "UI/ActivityCommon/VikingQuestStartUpPop": "RewardNode",
// "CollectButton".
class VikingStartUpController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "VikingStartUpController";

    static VikingStartUpController* createAndPopup(VikingQuestActivity* activity);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickCollect();
    bool claiming() const { return onceFlag; }

  private:
    int32_t activityId = 0;
    bool onceFlag = false;
};

}  // namespace tolvaro
