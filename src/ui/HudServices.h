#pragma once

#include <cstdint>
#include <functional>

#include "core/ServiceHooks.h"
#include "model/Item.h"

namespace tolvaro {

class Node;

// What the reward effects, the UI root and the feature entrances below the slot and the island
// ask of them and of the reward popups and debug tools above: each hook climbs from a layer
// that cannot include its owner, so the composition fills them (app/HudWiring). An unset hook
// answers as if there were no player scene (no slot, no island, no popups): nothing holds the
// player back and the commands do nothing. The HUD itself sits above all of them and calls
// their owners directly.
struct HudServices {
    // --- The slot ---
    // Whether the slot lets the player leave it; asking with `stopAuto` stops its auto-spin.
    // The entrances of the cards, the events, the ads and the pets ask before they open.
    // Unset, or no slot: true.
    // Climbs: the slot (slot/) lies above ui/ and beside the features that ask.
    std::function<bool(bool stopAuto)> canLeaveSlot;
    // The point the slot's coins fly from (the coin effects and the tournament's points) and
    // its pet button (the pet food effect); null when there is no slot.
    // Climbs: the effects (ui/) and the tournament lie below or beside the slot.
    std::function<Node*()> slotCoinAnimCenter;
    std::function<Node*()> slotPetButton;

    // --- The island and the player scene ---
    // Whether a building of the player's island is being built (the events' and the ads'
    // entrances wait for it). Unset: false.
    // Climbs: the island (island/) lies above ui/ and beside the features that ask.
    std::function<bool()> isIslandBuilding;
    // Whether the current scene is the player scene and its slot or island holds the player
    // (as `canLeaveSlot` asking with stopAuto, and `isIslandBuilding`); the equipment entrance
    // asks. Unset: false.
    // Climbs: the player scene is island/'s, above the equipment (merge/).
    std::function<bool()> shownPlayerSceneHolds;

    // --- Reward popups ---
    // The reward effects open the box and gift-box popups of a presented box, which call
    // `onClose` when they close; false when none opened (unset: false).
    // Climbs: the popups are rewards/' screens, above the effects (ui/).
    std::function<bool(const Item& box, std::function<void()> onClose)> popupBoxReward;
    std::function<bool(const Item& box, std::function<void()> onClose)> popupGiftBoxReward;

#ifdef TOLVARO_DEBUG_TOOLS
    // --- Debug builds only ---
    // Opens the testers' GM panel (the UI root's debug button).
    std::function<void()> showDebugPanel;
    // Gives the UI root the testers' key handler, which lives as long as the root.
    // Climbs: the GM tools are debug/'s, above ui/.
    std::function<void(Node& uiRoot)> attachDebugKeys;
#endif

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

HudServices& hudServices();

// Helpers over the hooks with their defaults.
namespace hud {
bool CanLeaveSlot(bool stopAuto);
bool IsIslandBuilding();
}  // namespace hud

}  // namespace tolvaro
