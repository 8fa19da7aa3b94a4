#pragma once

namespace tolvaro {

// Connects the HUD, the reward effects and the feature entrances (all below the slot and the
// island) to what they ask of the player scene: its slot, island and panels, the side menu, the
// daily wheel with the store's logic scene, the box popups and the live events' icons.
void InstallHudWiring();

}  // namespace tolvaro
