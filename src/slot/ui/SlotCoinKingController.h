#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/TargetInfo.h"

namespace tolvaro {

// The coin king on the slot: the player the next raid would rob, with the coins at stake, and
// the badge of the bet multiplier ("WIN x3") while the bet is above 1.
class SlotCoinKingController : public Component {
  public:
    static constexpr float coinBetY = -17;
    static constexpr float nameBetY = 22;
    static constexpr float diffY = 20;
    static constexpr double kSwapSeconds = 0.3;
    static constexpr double kBadgeSeconds = 0.2;

    // A widget with all its parts under `parent`.
    static SlotCoinKingController& Create(Node& parent);

    // Shows the target's player and coins (a missing target leaves what is shown), then the
    // bet badge; with `anim` the widget shrinks away, changes and grows back.
    void Refresh(const std::optional<TargetInfo>& raidTarget, bool anim);
    void refreshBet();
    void showBet();
    void hideBet();

    Handle<Text> nameText;  // the name half of the avatar-and-name widget
    Handle<Text> coinText;
    Handle<Text> betText;
    Handle<Node> betImage;
    Handle<Image> avatarImage;

  private:
    void ShowTarget(const std::optional<TargetInfo>& raidTarget);
};

}  // namespace tolvaro
