/*
 * Plays what follows a completed island: next on the finish popup, the map sailing to the new
 * island, then the spin button of the random-building wheel. Each step waits for its screen to be
 * ready before tapping, and the first wait or tap that fails ends the part.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "island/IslandWheelController.h"
#include "island/QKIslandFinishController.h"
#include "island/map/QKMapController.h"
#include "island/map/QKMapScrollView.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// The finish popup loads the next island from its bundle; the map then sails to it.
constexpr double kCompletionSeconds = 60;

// A negative centeringIdx counts as no map yet, so waiting for a non-null result waits for the map
// to settle on an entry as well as to open.
QKMapScrollView* CentredMap() {
    auto* map = UIManager::Instance().FindUI<QKMapController>();
    QKMapScrollView* view = map ? map->scrollView() : nullptr;
    return view && view->centeringIdx >= 0 ? view : nullptr;
}

}  // namespace

void ScriptedPlayer::LogIslandMap() {
    auto* map = UIManager::Instance().FindUI<QKMapController>();
    QKMapScrollView* view = CentredMap();
    // A non-null view also proves that `map` was found, so `map` needs no check of its own below.
    if (!view)
        return;
    std::string cells;
    // Indexes count from 0 and the log from 1: cells 3, 4 and 5 are written "4,5,6".
    for (int index : view->CellIndexes())
        cells += (cells.empty() ? "" : ",") + std::to_string(index + 1);
    Log::Info(kTag, "the island map shows " + std::to_string(map->islandExtras.size()) +
                        " entries in cells " + cells + ", centred on entry " +
                        std::to_string(view->centeringIdx + 1));
}

Routine ScriptedPlayer::PlayIslandCompletion(Part& part) {
    UIManager& ui = UIManager::Instance();
    auto loaded = [&] {
        // Looked up on each poll, because the popup may open only after the wait has begun.
        auto* finish = ui.FindUI<QKIslandFinishController>();
        return finish && finish->ButtonsShown();
    };
    if (!co_await Until(part, loaded, kCompletionSeconds, "the finish popup's next island"))
        co_return;
    auto* finish = ui.FindUI<QKIslandFinishController>();
    Log::Info(kTag, "the finish popup has loaded island " + std::to_string(finish->islandId()) +
                        "; the player taps next");
    // The popup's node name is read at run time, so the path does not depend on what the instance
    // is called.
    if (!Tap(part,
             "UIRoot/PopupRoot/" + finish->node().name() + "/subCanvas/buttonNode/NextButton"))
        co_return;
    auto sailing = [&] { return CentredMap() != nullptr; };
    if (!co_await Until(part, sailing, kCompletionSeconds, "the island map"))
        co_return;
    LogIslandMap();
    // The new island's reward spins a random building on its wheel.
    auto spinnable = [&] {
        // The wheel being there is not enough: its button must be tappable, or a tap during the
        // opening would miss.
        auto* wheel = ui.FindUI<IslandWheelController>();
        return wheel && Tappable("UIRoot/PopupRoot/" + wheel->node().name() +
                                 "/rootNode/buttonNode/SpinButton");
    };
    if (!co_await Until(part, spinnable, kCompletionSeconds, "the random-building wheel"))
        co_return;
    auto* wheel = ui.FindUI<IslandWheelController>();
    if (!Tap(part, "UIRoot/PopupRoot/" + wheel->node().name() + "/rootNode/buttonNode/SpinButton"))
        co_return;
    // The part ends with the tap and does not wait for the wheel's result.
    Log::Info(kTag, "the random-building wheel shows; the player taps spin");
}

}  // namespace tolvaro::player
