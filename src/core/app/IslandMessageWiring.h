#pragma once

namespace tolvaro {

// Connects the island messages to their callers below the islands: the login flow fetches
// them after every login, the side menu opens the island news, and the login checks open it
// when there is news.
void InstallIslandMessageWiring();

}  // namespace tolvaro
