#pragma once

namespace tolvaro {

// Connects the profile's first copy of a card to the card album's new marks (the card's and its
// set's), which sit above the profile.
void InstallNewCardWiring();

}  // namespace tolvaro
