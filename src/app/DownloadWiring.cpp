/*
 * Fills the hooks of DownloadServices with functions that ask the profile, the event registry and
 * the notices on demand. The answers are built at the time of the call, so the wiring can be
 * installed before those managers exist; until then the lookups give empty results.
 */
#include "app/DownloadWiring.h"

#include <utility>

#include "data/DownloadServices.h"
#include "events/ActivityManager.h"
#include "events/ItemEventArt.h"
#include "profile/HProfileManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

std::optional<DownloadServices::Player> Player() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return std::nullopt;
    const HProfileManager& pm = HProfileManager::Instance();
    const HProfile& profile = pm.Profile();
    // A profile may have no island yet, in which case its name is left empty.
    return DownloadServices::Player{pm.IslandId(), profile.island ? profile.island->name : "",
                                    profile.spinCount, pm.ReachedMaxIsland()};
}

std::vector<std::vector<DownloadServices::Bundle>> OpenEventBundles() {
    std::vector<std::vector<DownloadServices::Bundle>> open;
    if (!ActivityManager::HasInstance())
        return open;
    for (const auto& [id, activity] : ActivityManager::Instance().getActivityMap()) {
        // Events the player's island has not reached, or that this client version does not meet,
        // contribute no bundles.
        if (!activity || !activity->reachIsland() || !activity->isMeetVersion())
            continue;
        // One inner list per open event, with the event's own bundle ahead of its box and extra
        // items. Either path list may be absent.
        std::vector<DownloadServices::Bundle>& bundles = open.emplace_back();
        bundles.push_back({activity->getDownloadGroup(), activity->getResPath()});
        for (const auto& [group, paths] : {std::pair{"Box", activity->getBoxItemPaths()},
                                           std::pair{"Extra", activity->getItemToActivityPaths()}})
            if (paths)
                for (const std::string& path : *paths)
                    bundles.push_back({group, path});
    }
    return open;
}

}  // namespace

void InstallDownloadWiring() {
    DownloadServices& downloads = downloadServices();
    downloads.player = &Player;
    downloads.openEventBundles = &OpenEventBundles;
    downloads.downloadRewardItems = [] {
        if (!ActivityManager::HasInstance())
            return std::vector<Item>{};
        const std::optional<Reward>& reward =
            ActivityManager::Instance().getLevelUpDownloadReward();
        return reward && reward->items ? *reward->items : std::vector<Item>{};
    };
    downloads.itemToActivityBundle = [](int32_t itemId) {
        if (!ActivityManager::HasInstance())
            return std::string();
        return ItemEventBundlePath(
            ItemEventBannerName(ActivityManager::Instance().getItemToActivityConfig(itemId)));
    };
    downloads.retryNotice = [](const std::string& text, std::function<void()> onConfirm,
                               int countdownSeconds) -> std::function<void()> {
        NoticeController* notice =
            NoticeController::Show("", text, std::move(onConfirm), countdownSeconds);
        // Without a notice the returned function is empty, so the caller has to test it before
        // calling.
        if (!notice)
            return nullptr;
        // The closer holds a handle instead of the raw pointer, because the player may have closed
        // the notice before the download asks for it.
        return [handle = Handle<NoticeController>(notice)] {
            if (NoticeController* open = handle.Get())
                open->Close();
        };
    };
}

}  // namespace tolvaro
