/*
 * Looks for something to sell at each step of a check queue, opens its popup and hands over the
 * rest of the queue as the continuation, or lets the queue go on. The special offers and the
 * trigger pack call themselves again from the callback of a popup, a download or a notice, so
 * their state travels in the arguments: a shared set of shown ids and a count of downloads. Both
 * wrap the continuation in CallOnce at the start, as several paths lead to it.
 */
#include "store/OfferChecks.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/SingleDownloader.h"
#include "engine/Log.h"
#include "net/NetUi.h"
#include "profile/HProfileManager.h"
#include "store/QKAchievementPackController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "store/QKReplenishController.h"
#include "store/QKTriggerPackMainController.h"
#include "store/SpecialOfferActivity.h"
#include "store/StoreManager.h"
#include "ui/Hud.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "OfferChecks";
// Downloads of a missing trigger pack bundle before the queue goes on without the pack.
constexpr int kTriggerDownloads = 3;

using Action = std::function<void()>;

StoreManager* Store() {
    return StoreManager::HasInstance() ? &StoreManager::Instance() : nullptr;
}

// The open special offers one after another, each popup's end asking for the next one not
// shown in this walk; `next` once none is left.
void ShowSpecialOffers(std::shared_ptr<std::set<int32_t>> shown, Action next) {
    // The list is fetched anew after each popup, so offers that opened or ended meanwhile count.
    // With offers 7 and 9 open, the first pass records and opens 7, the second skips 7 and opens
    // 9, and the third finds nothing new and calls `next`.
    for (SpecialOfferActivity* offer : SpecialOfferActivity::getOpenSpecialOfferActivities()) {
        Product* product = offer->getCurrentProduct();
        // The product is tested before the id is recorded, so an offer without one is not marked
        // as shown and can still come up later in the walk.
        if (!product || !shown->insert(offer->getActivityId()).second)
            continue;
        QKPackMainController::createAndPopup(*product, *offer,
                                             [shown, next] { ShowSpecialOffers(shown, next); });
        return;
    }
    next();
}

void TriggerPack(Action next, int downloads);

void DownloadTriggerPack(const TriggerProduct& product, Action next, int downloads) {
    const std::string bundle = TriggerPackBundle(product);
    // The count starts at 0 and grows by one with each attempt, failed or not: calls with 0, 1 and
    // 2 download, and the call with 3 gives up.
    if (bundle.empty() || downloads >= kTriggerDownloads) {
        Log::Error(kTag, "the trigger pack \"" + product.packName + "\" has no bundle to show");
        return next();
    }
    ExternDownloadItem files;
    files.addDownloadItem("SpecialOffer", bundle);
    NetUi::Current().ShowNetWaiting();
    // The callback captures no reference to the product. TriggerPack asks the store for it again,
    // since it may have changed or ended during the download.
    DownloadManager::Instance().checkSpecificUpdate(
        [next, downloads](DownloadResult result, const std::string& error) {
            NetUi::Current().HideNetWaiting();
            if (result == DownloadResult::Succeed)
                return TriggerPack(next, downloads + 1);
            // When the notice reports that it did not show, its callback cannot be relied on to
            // carry the queue on, so `next` runs here.
            if (!NoticeController::Show("Notice", error,
                                        [next, downloads] { TriggerPack(next, downloads + 1); }))
                next();
        },
        nullptr, files, "triggerPack");
}

void TriggerPack(Action next, int downloads) {
    StoreManager* store = Store();
    TriggerProduct* product = store ? store->getTriggerProduct(true) : nullptr;
    if (!product)
        return next();
    const std::string bundle = TriggerPackBundle(*product);
    if (bundle.empty() || !ResManager::Instance().IsDownloadResExist(bundle))
        return DownloadTriggerPack(*product, std::move(next), downloads);
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewTriggerPack);
    QKTriggerPackMainController::createAndPopup(*product, std::move(next));
}

}  // namespace

bool CheckFirstPurchaseOffer(Action next) {
    StoreManager* store = Store();
    Product* product =
        store && store->isFirstChargeAvailable() ? store->getFirstChargeProduct() : nullptr;
    if (!product)
        return false;
    QKFirstChargeController::createAndPopup(*product, std::move(next));
    return true;
}

void CheckSpecialOffers(Action next) {
    ShowSpecialOffers(std::make_shared<std::set<int32_t>>(), CallOnce(std::move(next)));
}

void CheckAchievementPack(Action next) {
    StoreManager* store = Store();
    // The order of the tests matters: the pack and the profile must exist before the last one
    // compares the player's island with the pack's.
    if (!store || !store->AchievementPack || !HProfileManager::HasInstance() ||
        !store->IsAchievementPackAvailable() ||
        HProfileManager::Instance().IslandId() < store->AchievementPack->islandId)
        return next();
    if (Hud* hud = Hud::Current())
        hud->createPackIcon();
    QKAchievementPackController::createAndPopup(
        *store->AchievementPack, store->GetAchievementPackExpireTime(), std::move(next));
}

void CheckTriggerPack(Action next) {
    TriggerPack(CallOnce(std::move(next)), 0);
}

void CheckDiscountProduct(ItemType type, int64_t need, Action next) {
    if (std::shared_ptr<Product> product = StoreManager::Instance().getDiscountProduct(type, need))
        QKReplenishController::createAndPopup(std::move(product), std::move(next));
    else
        next();
}

}  // namespace tolvaro
