#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvaro {

class Node;
class ShopPanelController;

// What the HUD shows of and asks of the features below it: the player scene's panels, the
// slot's shield animation, the side menu, the daily wheel and the live events' icons. Without
// the player scene, a slot or an event, the questions answer "none" and the commands do nothing.
namespace hud {

// --- The player scene's five panels, which the bar and the swipe move ---
// Whether the scene is on display; the neighbours shown for a swipe, the swipe's offset, a list
// panel's scroll while the swipe runs, and the switch to a panel.
bool PlayerSceneOnDisplay();
void PreShowPanel(int fromIndex, int toIndex);
void MovePanel(float posX);
void SetPanelScroll(int index, bool enabled);
void SwitchToPanel(int index, bool anim, int lastIndex);
// The scene's shop panel; null without the scene or before the panel is made.
ShopPanelController* ShopPanel();

// --- The slot and the island ---
// Whether the slot keeps the player from leaving it (asking with `stopAuto` stops its
// auto-spin), and whether a building of the player's island is being built; without a slot or
// an island, false.
bool SlotHolds(bool stopAuto);
bool IslandBuilding();
// The slot turns shields beyond the capacity into spins, with its animation.
void ShieldToSpinAnim(int32_t toSpins);

// --- The side menu and the daily wheel ---
void OpenMenu();
bool CanShowDailyWheelEntrance();
void SwitchDailyWheel();

// --- The live events' icons ---
// Where an event's icon goes: its type, the right-hand column or the offer column, and its
// rank in the column (higher first).
struct EventIcon {
    int32_t type = 0;
    bool right = true;
    int32_t priority = 0;
};
// The events whose icons the HUD shows (those that reach the player's island), in the
// registry's order.
std::vector<int32_t> EventIconIds();
// Where an event's icon goes; none when the registry lacks the event.
std::optional<EventIcon> EventIconOf(int32_t activityId);
// The icon the event shows now under `parent` (open, waiting for a newer client, or loading
// its bundle); null for none.
Node* CreateEventIcon(int32_t activityId, Node& parent);
// The full icon that replaces a loading one once the event joined; null while its bundle is
// missing.
Node* CreateJoinedEventIcon(int32_t activityId, Node& parent);

}  // namespace hud
}  // namespace tolvaro
