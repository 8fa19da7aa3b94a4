#include "data/DownloadServices.h"

namespace tolvaro {

DownloadServices& downloadServices() {
    static DownloadServices services;
    return services;
}

HookTable DownloadServices::Hooks() const {
    return HookTable::Of("DownloadServices", *this)
        .Add("player", player)
        .Add("openEventBundles", openEventBundles)
        .Add("downloadRewardItems", downloadRewardItems)
        .Add("itemToActivityBundle", itemToActivityBundle)
        .Add("retryNotice", retryNotice);
}

}  // namespace tolvaro
