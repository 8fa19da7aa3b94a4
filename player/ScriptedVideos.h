#pragma once

#include <cstdint>

#include "engine/Routine.h"
#include "island/PlayerScene.h"
#include "player/Part.h"

namespace tolvaro::player {

// The rewarded videos as the player meets them back on the slot screen: the spin-video button
// shows once a video is ready; the player watches one (the network tells its reward twice),
// collects the reward popup once; then the lack-of-spins checks run as when the spins run out
// (started here, the fixtures' spins never run out) and end with the more-spins offer, whose
// video the player watches and whose reward is collected too. Every wait is bounded and names
// what never came.
class ScriptedVideos {
  public:
    static constexpr const char* kSpinButton =
        "UIRoot/PanelRoot/TopUIController000/SlotGroup/RightBottomGroup/VideoSpin";
    static constexpr const char* kReward = "UIRoot/PopupRoot/QKAdRewardController000/";
    static constexpr const char* kOffer = "UIRoot/PopupRoot/QKMoreSpinController000/";

    // The first visit starts the videos, which play on by themselves; true once they are over
    // (or could not be watched).
    bool Visit(tolvaro::PlayerScene& scene);
    // True once both videos paid and the checks are over (never when the videos gave up).
    bool Finished() const { return _part.Finished(); }

  private:
    static constexpr double kMaxSeconds = 30;

    Routine Play(Part& part);
    // Taps the collect button of the video's reward popup once it shows, noting the spins
    // before it.
    Routine CollectReward(Part& part, int32_t& spinsBefore);
    // The checks' earlier offers (the discount spins, the social binding, the invitation, the
    // trigger pack) are closed as they come, until the more-spins offer shows.
    Routine CloseOtherOffers(Part& part);

    Part _part{"ScriptedVideos"};
    bool _begun = false;
    RoutineOwner _routines;
};

}  // namespace tolvaro::player
