#pragma once

#include <functional>

#include "core/ServiceHooks.h"

namespace tolvaro {

class Node;
class PlayerIslandLoader;

// What the islands ask of the game flow and the HUD above them. An unset hook is skipped or
// answers as noted, so that the island flow never stalls on one. The raid target is the
// player's state, the entered player scene the scene's own, and the battle pass is found in the
// event registry: the islands read them directly.
struct IslandServices {
    // The HUD opens over the player scene each time the scene is entered, on the panel the
    // scene shows, and hands back its root for the scene's entrances. Unset, or when it could
    // not open: null.
    // Climbs: the HUD (hud/) sits above every feature.
    std::function<Node*(int shownPanel)> openHud;
    // The game flow's loader of the player's island and slot. Unset: none.
    // Climbs: the game flow (app/) owns the loader.
    std::function<PlayerIslandLoader*()> playerIslandLoader;
    // The game flow loads the player's next island and its slot and reports whether that
    // worked. Unset: reported at once, as loaded.
    // Climbs: the game flow (app/) owns the loading.
    std::function<void(std::function<void(bool ok)> onFinished)> loadIslandAndSlot;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

IslandServices& islandServices();

}  // namespace tolvaro
