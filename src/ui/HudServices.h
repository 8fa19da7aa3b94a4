#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ServiceHooks.h"
#include "model/Item.h"

namespace tolvaro {

class Node;

// What the HUD, the reward effects and the feature entrances ask of the slot, the island, the
// player scene, the daily wheel, the side menu and the live events: those lie above the UI
// framework and above the features, so the composition fills these hooks (app/HudWiring). An
// unset hook answers as if there were no player scene (no slot, no island, no panels, no events,
// no menu, wheel or popups): nothing holds the player back and the commands do nothing.
struct HudServices {
    // Where an event's icon goes on the HUD: its type, the right-hand column or the offer
    // column, and its rank in the column (higher first).
    struct EventIcon {
        int32_t type = 0;
        bool right = true;
        int32_t priority = 0;
    };

    // --- The slot ---
    // Whether the slot lets the player leave it; asking with `stopAuto` stops its auto-spin.
    // Unset, or no slot: true.
    std::function<bool(bool stopAuto)> canLeaveSlot;
    // Whether there is a slot. Unset: false.
    std::function<bool()> hasSlot;
    // The point the slot's coins fly from and its pet button; null when there is no slot.
    std::function<Node*()> slotCoinAnimCenter;
    std::function<Node*()> slotPetButton;
    // The slot turns shields beyond the capacity into spins, with its animation.
    std::function<void(int32_t toSpins)> shieldToSpinAnim;
    // The slot's reels take up or drop the event symbol after events that ride on them joined.
    std::function<void()> resetSlotEventSymbols;

    // --- The island and the player scene ---
    // Whether a building of the player's island is being built. Unset: false.
    std::function<bool()> isIslandBuilding;
    // Whether the current scene is the player scene and its slot or island holds the player
    // (as `canLeaveSlot` asking with stopAuto, and `isIslandBuilding`). Unset: false.
    std::function<bool()> shownPlayerSceneHolds;
    // The player scene's five panels, which the HUD's bar and swipe move: whether the scene is
    // on display, the neighbours shown for a swipe, the swipe's offset, a list panel's scroll
    // while the swipe runs, and the switch to a panel.
    std::function<bool()> playerSceneOnDisplay;
    std::function<void(int fromIndex, int toIndex)> preShowPanel;
    std::function<void(float posX)> movePanel;
    std::function<void(int index, bool enabled)> setPanelScroll;
    std::function<void(int index, bool anim, int lastIndex)> switchToPanel;

    // --- The side menu and the daily wheel ---
    std::function<void()> openMenu;
    // Whether the HUD shows the daily wheel's button (unset: false), and the button's switch
    // into or out of the wheel.
    std::function<bool()> canShowDailyWheelEntrance;
    std::function<void()> switchDailyWheel;
    // The store's logic scene while the wheel shows.
    std::function<void(int scene)> pushLogicScene;
    std::function<void()> popLogicScene;

    // --- Reward popups ---
    // The box and gift-box popups of a presented box, which call `onClose` when they close;
    // false when none opened (unset: false).
    std::function<bool(const Item& box, std::function<void()> onClose)> popupBoxReward;
    std::function<bool(const Item& box, std::function<void()> onClose)> popupGiftBoxReward;

    // --- The live events' icons ---
    // The events whose icons the HUD shows (those that reach the player's island), in the
    // registry's order.
    std::function<std::vector<int32_t>()> eventIconIds;
    // Where an event's icon goes; none when the registry lacks the event.
    std::function<std::optional<EventIcon>(int32_t activityId)> eventIcon;
    // The icon the event shows now under `parent` (open, waiting for a newer client, or
    // loading its bundle); null for none.
    std::function<Node*(int32_t activityId, Node& parent)> createEventIcon;
    // The full icon that replaces a loading one once the event joined; null while its bundle
    // is missing.
    std::function<Node*(int32_t activityId, Node& parent)> createJoinedEventIcon;

#ifdef TOLVARO_DEBUG_TOOLS
    // --- Debug builds only ---
    // Opens the testers' GM panel (the UI root's debug button).
    std::function<void()> showDebugPanel;
    // Gives the UI root the testers' key handler, which lives as long as the root.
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
