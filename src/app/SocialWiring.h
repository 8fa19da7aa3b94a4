#pragma once

namespace tolvaro {

// Connects the social feature to the services above it: the gifts screen to the card album,
// and the fan-page reward to the rewards' system reward popup.
void InstallSocialWiring();

}  // namespace tolvaro
