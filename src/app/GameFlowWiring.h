#pragma once

namespace tolvaro {

// Connects the features to the game flow above them: the slot keeps and reads the raid target
// there and switches to the attack and the raid through it, the player scene registers itself
// and asks for the island loader, the island's completion loads the next island, and the
// like-us page names the event raised when the application comes back.
void InstallGameFlowWiring();

}  // namespace tolvaro
