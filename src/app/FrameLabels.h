#pragma once

namespace tolvaro {

// Labels each frame the engine's frame costs record with the screen the player stands on: the
// shown scene's type ("Player", "Attack", ...) while no switch is under way, "Switching"
// during one, else the engine's active scene ("LoginScene" before the game scene loads).
void LabelFramesByShownScene();

}  // namespace tolvaro
