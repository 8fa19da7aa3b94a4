#pragma once

namespace tolvaro {

// What the tutorial's steps ask of the game flow: whether the player is new.
void InstallGuideWiring();

}  // namespace tolvaro
