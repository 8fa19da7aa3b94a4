#pragma once

#include <string_view>

#include "voyage/VoyagePopupBase.h"

namespace tolvaro {

// After the last stage: its exit button ends the run (once) and leaves the voyage. Template
// "UI/ActivityCommon/VoyageTreasureFinalPopup": "ExitButton".
class VoyageFinalController : public VoyagePopupBase {
  public:
    static constexpr std::string_view ClassName = "VoyageFinalController";

    static VoyageFinalController* createAndPopup();

    void Init(const Args& args) override;
    void onExit();
};

}  // namespace tolvaro
