#pragma once

namespace tolvaro {

// Connects the card album to what sits below it and above it: the reward presentation (card
// chests, single cards, cards shown without a card, wild cards and set-complete rewards) and the
// gifts screen's card sending.
void InstallCardWiring();

}  // namespace tolvaro
