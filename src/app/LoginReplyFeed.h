#pragma once

namespace tolvaro {

// Applies the login reply to the player's state, which sits above the login service: the
// profile and the bet ladders (HProfileManager) and the daily wheel, at the moments the login
// service calls for them.
void InstallLoginReplyFeed();

}  // namespace tolvaro
