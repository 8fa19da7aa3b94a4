#pragma once

namespace tolvaro {

// Connects the island news to the side menu below the islands, which opens it.
void InstallIslandMessageWiring();

}  // namespace tolvaro
