#pragma once

namespace tolvaro {

// Connects the content downloads to the services above them: the player's profile (island,
// spins, the last island), the live-event registry (the bundles of the open events, the
// reward for downloading everything, the item-to-event bundles) and the notices, through
// which the player answers a download that keeps failing.
void InstallDownloadWiring();

}  // namespace tolvaro
