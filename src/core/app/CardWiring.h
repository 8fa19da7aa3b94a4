#pragma once

namespace tolvaro {

// Connects the card album to what sits below it and beside it: the reward presentation (card
// chests, single cards, cards shown without a card, wild cards and set-complete rewards), the
// album's screens (chest opening, recycling, help, a card's detail), the gifts screen's card
// sending and the check queues' card steps.
void InstallCardWiring();

}  // namespace tolvaro
