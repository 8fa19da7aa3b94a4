#pragma once

namespace tolvaro {

// Applies each login reply the login service hands up to the player's state (configuration,
// profile, bet ladders, raid target, daily wheel) and to the game flow and the features that a
// login feeds (store, island messages, live events, social), in the login's order; and gives a
// relogin the social network's cached sign-in.
void InstallLoginReplyFeed();

}  // namespace tolvaro
