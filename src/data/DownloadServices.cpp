/*
 * Holds the one shared set of download hooks, built on the first call, and registers its accessor
 * during static initialisation. A hook added to the struct also needs its own line in Hooks to be
 * listed.
 */
#include "data/DownloadServices.h"

#include "core/HookTables.h"

namespace tolvaro {

DownloadServices& downloadServices() {
    static DownloadServices services;
    return services;
}

namespace {
const HookTables::Registration registration{HookTables::Of<&downloadServices>()};
}  // namespace

HookTable DownloadServices::Hooks() const {
    return HookTable::Of("DownloadServices", *this)
        .Add("player", player)
        .Add("openEventBundles", openEventBundles)
        .Add("downloadRewardItems", downloadRewardItems)
        .Add("itemToActivityBundle", itemToActivityBundle)
        .Add("retryNotice", retryNotice);
}

}  // namespace tolvaro
