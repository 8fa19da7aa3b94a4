#pragma once

namespace tolvaro {

// Connects the services below the rewarded videos to the ad service: the HUD's start-up,
// which asks for the ad configuration and starts the video buttons, the daily wheel's video
// spin and the check queues' video offers.
void InstallAdWiring();

}  // namespace tolvaro
