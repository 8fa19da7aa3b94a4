#pragma once

namespace tolvaro {

// Connects the reward presentation, which sits below the features, to the card album: card
// chests, single cards, cards shown without a card, wild cards and set-complete rewards.
void InstallCardWiring();

}  // namespace tolvaro
