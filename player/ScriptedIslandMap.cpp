/*
 * Opens the island map from the side menu, drags it by one entry, lets it snap and closes it
 * again. While the coroutine lives, a guard object keeps _answerOffers raised so that the new
 * island's offers are answered alongside. The part therefore lasts until the map is gone and those
 * checks have finished.
 */
#include <string>

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "island/map/QKMapController.h"
#include "island/map/QKMapScrollView.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// The new island's checks (the auto-spin tip, the island master's reward, the achievement
// pack) come before and after the map.
constexpr double kChecksSeconds = 120;

QKMapScrollView* MapView() {
    auto* map = UIManager::Instance().FindUI<QKMapController>();
    return map ? map->scrollView() : nullptr;
}

// Answers the new island's offers from the player's Tick while the part plays.
struct AnsweringOffers {
    // Raises the flag for as long as the object lives; the destructor lowers it at every
    // co_return, early ones included. It keeps a reference, so the flag must outlive it.
    explicit AnsweringOffers(bool& flag) : answering(flag) { answering = true; }
    ~AnsweringOffers() { answering = false; }
    // A copy would lower the flag when destroyed, while the first object still needed it raised.
    AnsweringOffers(const AnsweringOffers&) = delete;
    AnsweringOffers& operator=(const AnsweringOffers&) = delete;
    bool& answering;
};

}  // namespace

Routine ScriptedPlayer::PlayIslandMap(Part& part) {
    AnsweringOffers answering(_answerOffers);
    const std::string menu = std::string(kHud) + "Top/MenuButton";
    // Offers may cover the HUD when the part starts, hence the wait for a button that can really
    // be tapped.
    auto menuReady = [&] { return InPlayerScene() && ShownScene() && Tappable(menu); };
    if (!co_await Until(part, menuReady, kChecksSeconds, "the side menu's button"))
        co_return;
    if (!Tap(part, menu))
        co_return;
    Log::Info(kTag, "the player opens the side menu for the island map");
    if (!co_await player::TapWhenReady(part, std::string(kMenu) + "Entries/MapButton"))
        co_return;
    Log::Info(kTag, "the player opens the island map");
    auto centred = [&] {
        QKMapScrollView* view = MapView();
        return view && view->centeringIdx >= 0 && TouchAllowed();
    };
    if (!co_await Until(part, centred, kScreenSeconds, "the island map centred"))
        co_return;
    QKMapScrollView* view = MapView();
    const Vector3 at = WorldPosition(view->node());
    // One entry's distance is the cell plus the gap: a height of 300 and a spacing of 20 give a
    // drag of 320.
    const float pitch = view->cellHeight + view->cellSpacing;
    Log::Info(kTag, "the island map is centred on entry " + std::to_string(view->centeringIdx + 1) +
                        "; the player drags it down by one island");
    if (!Input::DragAt({at.x, at.y}, {at.x, at.y - pitch})) {
        part.GiveUp("the map took no drag: " + Input::LastMiss());
        co_return;
    }
    if (!co_await TouchLanded(part))
        co_return;
    LogIslandMap();
    // Gives the snap a frame to begin; checked at once, a scrollingToCenter that is still false
    // would pass for a snap already finished.
    co_await WaitForFrames(1);
    auto snapped = [&] {
        QKMapScrollView* shown = MapView();
        return shown && !shown->scrollingToCenter;
    };
    if (!co_await Until(part, snapped, kScreenSeconds, "the map's snap"))
        co_return;
    // Fetched again, since the earlier pointer was taken before several waits.
    view = MapView();
    std::string cells;
    for (int index : view->CellIndexes())
        cells += (cells.empty() ? "" : ",") + std::to_string(index + 1);
    Log::Info(kTag, "the map snapped to entry " + std::to_string(view->centeringIdx + 1) +
                        " (cells " + cells + "); the player closes it");
    auto* map = UIManager::Instance().FindUI<QKMapController>();
    if (!Tap(part, "UIRoot/PopupRoot/" + map->node().name() + "/CloseButton"))
        co_return;
    auto over = [&] {
        // Ending sooner would lower _answerOffers with the new island's checks still running.
        return InPlayerScene() && ShownScene() &&
               !UIManager::Instance().FindUI<QKMapController>() && _events.NewIslandChecksDone();
    };
    co_await Until(part, over, kChecksSeconds,
                   "the island map's close and the new island's checks");
}

}  // namespace tolvaro::player
