#pragma once

#include <functional>
#include <string_view>

#include "voyage/VoyagePopupBase.h"

namespace tolvaro {

// The unfinished voyage at login: play on (enter the voyage) or give the run up (quit it, then
// close). Answers true for give up. Template "UI/ActivityCommon/VoyageTreasureArchivePopup":
// "PlayOnButton", "GiveUpButton".
class VoyageTreasureArchiveController : public VoyagePopupBase {
  public:
    static constexpr std::string_view ClassName = "VoyageTreasureArchiveController";

    static VoyageTreasureArchiveController* createAndPopup(std::function<void(bool)> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onPlayOn();
    void onGiveUp();

    bool isGiveUp = false;

  private:
    std::function<void(bool)> closeCallback;
};

}  // namespace tolvaro
