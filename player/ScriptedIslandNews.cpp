/*
 * Waits for the pushed messages' banners to play out, then opens the island news through the side
 * menu and waits until it has been read and closed. The reading itself is done by ReadNews, polled
 * from the last wait.
 */
#include <string>

#include "engine/Log.h"
#include "hud/QKMenuController.h"
#include "island/IslandMessageManager.h"
#include "island/QKIslandMessageRealTimeController.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

Routine ScriptedPlayer::PlayIslandNews(Part& part) {
    UIManager& ui = UIManager::Instance();
    auto played = [&] {
        // An empty queue with no banner is also the state before a message arrives, so at least
        // two must have been shown.
        return _messages.Shown() >= 2 && IslandMessageManager::HasInstance() &&
               IslandMessageManager::Instance().QueueLength() == 0 &&
               !ui.ExistsUI<QKIslandMessageRealTimeController>();
    };
    if (!co_await Until(part, played, kNewsWaitSeconds, "the pushed messages' banners"))
        co_return;
    Log::Info(kTag, "the island messages' banners have played; " + Purse());
    if (!co_await player::TapWhenReady(part, std::string(kHud) + "Top/MenuButton",
                                       kNewsWaitSeconds))
        co_return;
    Log::Info(kTag, "the player opens the side menu");
    if (!co_await player::TapWhenReady(part, std::string(kMenu) + "Entries/IslandNewsButton",
                                       kNewsWaitSeconds))
        co_return;
    Log::Info(kTag, "the player opens the island news");
    // ReadNews logs the rows and closes the news after a look; the side menu goes with it.
    bool opened = false;
    // ReadNews also answers false before the news opens, so the missing menu counts only after a
    // true. False, true, then false with the menu gone ends the wait.
    auto read = [&] {
        if (ReadNews())
            opened = true;
        else if (opened && !ui.ExistsUI<QKMenuController>())
            return true;
        return false;
    };
    co_await Until(part, read, kNewsWaitSeconds, "the island news read and closed");
}

}  // namespace tolvaro::player
