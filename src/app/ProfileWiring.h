#pragma once

namespace tolvaro {

// Connects the player's state and the box table to the features above them: the bet-blast
// boost (the high bet ladder) and the cards-boom boost (fuller boxes).
void InstallProfileWiring();

}  // namespace tolvaro
