#pragma once

namespace tolvaro {

// Connects the equipment chests and the merge board to what sits below them: the HUD's
// equipment button, the reward presentation (an equipment chest among the rewards, a box's
// equipment handed to the board), the store's equipment chest purchases and the visit panel's
// weapon pictures.
void InstallEquipWiring();

}  // namespace tolvaro
