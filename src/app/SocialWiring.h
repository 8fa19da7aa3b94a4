#pragma once

namespace tolvaro {

// Connects the social feature to the services above it: the gifts screen to the card album, the
// cards, chests and boxes of a reward booked without its popup to the card service, and the
// fan-page reward to the rewards' system reward popup.
void InstallSocialWiring();

}  // namespace tolvaro
