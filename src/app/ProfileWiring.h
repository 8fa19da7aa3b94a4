#pragma once

namespace tolvaro {

// Connects the player's state and the box table to the features above them: the bet-blast
// boost (the high bet ladder), the cards-boom boost (fuller boxes) and the slot, whose spin
// text shows the spins a presented reward credits.
void InstallProfileWiring();

}  // namespace tolvaro
