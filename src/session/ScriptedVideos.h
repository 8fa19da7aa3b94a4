#pragma once

#include <cstdint>
#include <string>

#include "island/PlayerScene.h"

namespace tolvaro::session {

// The rewarded videos as the player meets them back on the slot screen: the spin-video button
// shows once a video is ready; the player watches one (the network tells its reward twice),
// collects the reward popup once; then the lack-of-spins checks run as when the spins run out
// (started here, the fixtures' spins never run out) and end with the more-spins offer, whose
// video the player watches and whose reward is collected too.
class ScriptedVideos {
  public:
    static constexpr const char* kSpinButton =
        "UIRoot/PanelRoot/TopUIController000/SlotGroup/RightBottomGroup/VideoSpin";
    static constexpr const char* kReward = "UIRoot/PopupRoot/QKAdRewardController000/";
    static constexpr const char* kOffer = "UIRoot/PopupRoot/QKMoreSpinController000/";

    // True once the videos are over (or could not be watched).
    bool Visit(tolvaro::PlayerScene& scene);
    // True once both videos paid and the checks are over (never when the videos gave up).
    bool Finished() const { return _finished; }

  private:
    static constexpr int kDone = 100;
    static constexpr double kMaxSeconds = 30;

    // The checks' earlier offers (the discount spins, the social binding, the invitation) are
    // closed as they come.
    bool CloseOtherOffers();
    bool Wait();
    bool Step(bool tapped, int next);
    bool Give(const std::string& why);

    int _trip = 0;
    int32_t _spins = 0;
    double _since = -1;
    bool _finished = false;
};

}  // namespace tolvaro::session
