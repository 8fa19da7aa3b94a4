#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/Item.h"
#include "voyage/VoyagePopupBase.h"

namespace tolvaro {

// Asks whether the player really gives the run up. With a count of stages to the next safe
// stage (0 or more) it names them and may show that stage's reward; with a negative count (from
// the revive popup) the template's own text stands. Answers true for give up, false otherwise
// (also when closed another way). Templates "UI/ActivityCommon/VoyageTreasureConfirmPopup" and
// "UI/ActivityCommon/VoyageTreasureConfirm2Popup": "TipLabel", "RewardNode" (optional),
// "PlayOnButton", "GiveUpButton".
class VoyageConfirmController : public VoyagePopupBase {
  public:
    static constexpr std::string_view ClassName = "VoyageConfirmController";

    static VoyageConfirmController* createAndPopup(int32_t leftCount,
                                                   std::function<void(bool giveUp)> callback,
                                                   std::optional<Item> item);
    // The tip for `leftCount`; none for a negative count (the template's text stays).
    static std::optional<std::string> TipText(int32_t leftCount);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onPlayOn();
    void onGiveUp();

    int32_t leftCount = 0;
    bool isGiveUp = false;

  private:
    void answer(bool giveUp);
    std::function<void(bool)> closeCallback;
};

}  // namespace tolvaro
