#pragma once

namespace tolvaro {

// Connects the card album to what sits below it and above it: the reward presentation (card
// chests, single cards, cards shown without a card, wild cards and set-complete rewards), the
// gifts screen's card sending and the check queues' card-group invitation.
void InstallCardWiring();

}  // namespace tolvaro
