#pragma once

namespace tolvaro {

// Connects the services below the rewarded videos to the ad service: the HUD's start-up,
// which asks for the ad configuration and starts the video buttons.
void InstallAdWiring();

}  // namespace tolvaro
