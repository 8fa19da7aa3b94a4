/*
 * Quietly starts the download of the island that follows the player's current one. The check after
 * login and the next-island event both lead to CheckAndDownload(), which turns the player's island
 * id into the next table row and passes its name to DownloadManager. Nothing here reacts to the
 * result of that request.
 */
#include "data/IslandPreDownloadManager.h"

#include "core/EventManager.h"
#include "data/DownloadManager.h"
#include "data/DownloadServices.h"
#include "data/TableManager.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandPreDownloadManager";
}

void IslandPreDownloadManager::Init() {
    // A second registration would run the check twice for each event.
    if (_inited)
        return;
    _inited = true;
    _connections +=
        EventManager::Instance().AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                             &IslandPreDownloadManager::CheckAfterEnterNextIsland);
}

void IslandPreDownloadManager::CheckAfterLogin() {
    CheckAndDownload();
}

void IslandPreDownloadManager::CheckAfterEnterNextIsland(IEventParam*) {
    CheckAndDownload();
}

void IslandPreDownloadManager::CheckAndDownload() {
    // From the first island on: no island ships with this client, so without it completing
    // island 1 would wait for island 2's download.
    const std::optional<DownloadServices::Player> player = downloadServices().CurrentPlayer();
    const int32_t island = player ? player->islandId : 0;
    // A missing player counts as island 0, so nothing is fetched until a player is known.
    if (island <= 0)
        return;
    // On island 4 this asks for row 5.
    const TableIslandExtra* next = TableManager::GetIslandExtraById(island + 1);
    if (!next || next->name.empty())
        return;
    Log::Info(kTag,
              "pre-downloading island " + std::to_string(island + 1) + " (" + next->name + ")");
    DownloadManager::Instance().checkTargetIslandRes(
        island + 1, next->name, DownloadManager::IslandPart::Whole, {},
        [](DownloadResult, const std::string&) {}, nullptr, DownloadManager::Retry::Quiet);
}

}  // namespace tolvaro
