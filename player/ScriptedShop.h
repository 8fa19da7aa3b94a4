#pragma once

#include <cstdint>
#include <string>

#include "island/PlayerScene.h"
#include "model/Item.h"
#include "store/ShopPanelController.h"

namespace tolvaro::player {

// The store as the scripted player meets it: the shop panel from the HUD's shop button, a card
// chest bought with coins (the album books its cards), then coins bought with money through
// the platform's store stand-in, granted by the server's push and collected from the reward
// popup, and back to the slot.
class ScriptedShop {
  public:
    static constexpr const char* kBar = "UIRoot/PanelRoot/TopUIController000/Bar/";
    static constexpr const char* kReward = "UIRoot/PopupRoot/QKStoreRewardController000/";
    static constexpr const char* kOrder = "session-order-1";

    // True once the visit is over (or could not be made).
    bool Visit(tolvaro::PlayerScene& scene);
    // True once both purchases were made and the player is back on the slot (never when the
    // visit gave up).
    bool Finished() const { return _finished; }

  private:
    static constexpr int kDone = 100;

    // Taps the buy button of the first cell in a row of the panel's section.
    static bool TapCell(tolvaro::ShopPanelController& shop, tolvaro::ItemType kind,
                        const char* row);
    bool Step(bool tapped, int next);
    bool Give(const std::string& why);

    int _trip = 0;
    int64_t _coins = 0;
    bool _finished = false;
};

}  // namespace tolvaro::player
