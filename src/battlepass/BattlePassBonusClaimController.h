#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/UIPopupBase.h"

namespace tolvaro {

class BattlePassActivity;

// The bank's pay-out after the event has closed (template at the event's "BonusClaimPop"
// path): the spins in the bank of its cap and the claim button. The claim goes through the
// event, which empties the local bank on success; the popup then steps aside for the reward
// presentation and closes when it ends. A time-out offers the same claim again; an error
// closes the popup after its notice. The callback runs when the popup is destroyed, whatever
// closed it. Template paths: "TextLabel", "ProgressLabel", "ProgressImage", "ClaimButton" (with
// "Label").
class BattlePassBonusClaimController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassBonusClaimController";

    int32_t _activityId = 0;

    static BattlePassBonusClaimController* createAndPopup(const std::string& path,
                                                          int32_t activityId,
                                                          std::function<void()> callback);

    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClaim();
    bool netFlag() const;

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    void runCallback();

    std::function<void()> _callback;
    bool _done = false;
};

}  // namespace tolvaro
