#pragma once

namespace tolvaro {

// Connects the island messages to their callers below the islands: the login flow fetches
// them after every login, and the side menu opens the island news.
void InstallIslandMessageWiring();

}  // namespace tolvaro
