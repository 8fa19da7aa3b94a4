/*
 * Taps two buttons of the bottom bar in turn and waits after each for its panel to arrive.
 * BarAtRest is the shared test: it gates the tap and is also part of the arrival condition, so
 * neither a moving bar nor blocked touches let the routine go on. A failed wait or tap ends it.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "island/PlayerScene.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// The bottom bar and its panels have come to rest and take touches.
bool BarAtRest() {
    TopUIController* hud = Hud();
    return dynamic_cast<PlayerScene*>(ShownScene()) && InPlayerScene() && hud &&
           !hud->bottomAnimFlag() && UIManager::Instance().canTouchPanel();
}

}  // namespace

Routine ScriptedPlayer::PlayPanels(Part& part) {
    auto atRest = [&] { return BarAtRest(); };
    // Kept in step with the button list: Island goes with BuildButton on the first pass, and the
    // end of the loop body sets Slot for SlotButton. A third button would need its own value.
    PanelEnum wanted = PanelEnum::Island;
    for (const char* button : {"BuildButton", "SlotButton"}) {
        if (!co_await Until(part, atRest, kScreenSeconds, "the bottom bar at rest"))
            co_return;
        Log::Info(kTag, std::string("the player taps ") + button + " on the bottom bar");
        if (!Tap(part, std::string(kBar) + button))
            co_return;
        co_await WaitForFrames(1);
        // The island panel is the island itself, found once the panel shows.
        auto slidIn = [&] {
            auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
            // BarAtRest() has to come first, since it is what proves that the shown scene is a
            // PlayerScene before scene is dereferenced.
            return BarAtRest() && scene->ShownPanel() == wanted &&
                   (wanted == PanelEnum::Island
                        ? Island() != nullptr
                        : scene->Panel(static_cast<int>(wanted)) != nullptr);
        };
        if (!co_await Until(part, slidIn, kScreenSeconds,
                            std::string("the ") + PanelEnumName(wanted) + " panel"))
            co_return;
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        auto* shown = wanted == PanelEnum::Island
                          ? static_cast<Component*>(Island())
                          : dynamic_cast<Component*>(scene->Panel(static_cast<int>(wanted)));
        Log::Info(kTag, std::string("the ") + PanelEnumName(wanted) + " panel has slid in (x " +
                            std::to_string(shown->node().transform().position.x) + ")");
        wanted = PanelEnum::Slot;
    }
}

}  // namespace tolvaro::player
