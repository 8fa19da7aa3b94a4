#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "model/ActivityData.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "model/TargetInfo.h"

namespace tolvaro {

class Node;
class PlayerIslandLoader;
class PlayerScene;

// What the islands ask of the game flow above them (the player scene, the loader of the
// player's island) and of the battle pass beside them. An unset hook is skipped or answers as
// noted, so that the island flow never stalls on one. The raid target is the player's state,
// which the islands call directly.
struct IslandServices {
    // The game flow (app/, above the islands) keeps the player scene from its entry until its
    // release: the HUD's panel switches go to it. Unset: it is not kept.
    std::function<void(PlayerScene& scene)> playerSceneEntered;
    std::function<void(PlayerScene& scene)> playerSceneReleased;
    // The HUD lies above the island: it opens over the player scene each time the scene is
    // entered, on the panel the scene shows, and hands back its root for the scene's entrances.
    // Unset, or when it could not open: null.
    std::function<Node*(int shownPanel)> openHud;
    // The game flow's loader of the player's island and slot (app/ owns it). Unset: none.
    std::function<PlayerIslandLoader*()> playerIslandLoader;
    // The game flow loads the player's next island and its slot and reports whether that
    // worked. Unset: reported at once, as loaded.
    std::function<void(std::function<void(bool ok)> onFinished)> loadIslandAndSlot;

    // The battle pass (src/battlepass, beside the islands and not among what they use)
    // counts shares of the attack and raid result: whether it runs, and the first event record
    // the share reply carries. Unset: no battle pass, nothing to count.
    std::function<bool()> battlePassExists;
    std::function<void(const ActivityData& pass)> battlePassShared;

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

IslandServices& islandServices();

}  // namespace tolvaro
