/*
 * Supplies the check queues with the steps that show the store's offers, and the HUD with the
 * offers' icons. A step looks up its product in the store, then either hands its continuation to a
 * popup or, with nothing to show, lets the queue go on. The special offers and the trigger pack
 * call themselves again from callbacks, so their progress travels in arguments: a shared set of
 * shown ids and a download count. The store and the HUD are looked up anew on each use and may be
 * absent.
 */
#include "core/app/OfferWiring.h"

#include <memory>
#include <set>
#include <utility>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "data/SingleDownloader.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "net/NetUi.h"
#include "profile/HProfileManager.h"
#include "profile/checks/CheckSteps.h"
#include "store/FirstChargeEntranceController.h"
#include "store/OfferActivities.h"
#include "store/QKAchievementPackController.h"
#include "store/QKAchievementPackEntranceController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackMainController.h"
#include "store/QKTriggerPackEntranceController.h"
#include "store/QKTriggerPackMainController.h"
#include "store/SpecialOfferActivity.h"
#include "store/StoreManager.h"
#include "ui/NoticeController.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "OfferWiring";
// Downloads of a missing trigger pack bundle before the queue goes on without the pack.
constexpr int kTriggerDownloads = 3;

using Action = CheckSteps::Action;

// Null when the store does not exist yet; callers must test it before use.
StoreManager* Store() {
    return StoreManager::HasInstance() ? &StoreManager::Instance() : nullptr;
}

TopUIController* Hud() {
    if (!UIManager::HasInstance())
        return nullptr;
    // The dynamic_cast also gives null when the held controller is missing or of another type, so
    // callers need just one null test.
    return dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
}

Node* Adopt(Node* icon, Node& parent) {
    // A null icon passes through, so an entrance that could not be created reaches the HUD as
    // null.
    if (icon)
        icon->SetParent(&parent);
    return icon;
}

// The open special offers one after another, each popup's end asking for the next one not
// shown in this walk; `next` once none is left.
void ShowSpecialOffers(std::shared_ptr<std::set<int32_t>> shown, Action next) {
    // The list is fetched again after each popup, so an offer that opened or ended meanwhile is
    // taken into account. With offers 7 and 9, the first pass records 7 and opens it; when it
    // closes, the second skips 7 and opens 9; the third finds both recorded and runs `next`.
    for (SpecialOfferActivity* offer : SpecialOfferActivity::getOpenSpecialOfferActivities()) {
        Product* product = offer->getCurrentProduct();
        // The product is tested before the insert, so an offer without one is not recorded and can
        // still be shown in a later pass of the same walk.
        if (!product || !shown->insert(offer->getActivityId()).second)
            continue;
        QKPackMainController::createAndPopup(*product, *offer, [shown, next] {
            ShowSpecialOffers(shown, next);
        });
        return;
    }
    next();
}

// The result tells the caller who continues: true means the popup has taken `next`, false means
// `next` was not run and the caller must go on itself.
bool FirstPurchaseOffer(Action next) {
    StoreManager* store = Store();
    Product* product = store && store->isFirstChargeAvailable() ? store->getFirstChargeProduct()
                                                                : nullptr;
    if (!product)
        return false;
    QKFirstChargeController::createAndPopup(*product, std::move(next));
    return true;
}

void AchievementPack(Action next) {
    StoreManager* store = Store();
    // The order of the tests matters, since the later ones use the store, the pack and the profile
    // found by the earlier ones. For a pack with islandId 10, a player on island 9 is passed over
    // and one on island 10 gets the popup.
    if (!store || !store->AchievementPack || !HProfileManager::HasInstance() ||
        !store->IsAchievementPackAvailable() ||
        HProfileManager::Instance().IslandId() < store->AchievementPack->islandId)
        return next();
    // A missing HUD costs only the icon; the popup still opens.
    if (TopUIController* hud = Hud())
        hud->createPackIcon();
    QKAchievementPackController::createAndPopup(*store->AchievementPack,
                                                store->GetAchievementPackExpireTime(),
                                                std::move(next));
}

// Declared early because TriggerPack and DownloadTriggerPack call each other.
void TriggerPack(Action next, int downloads);

void DownloadTriggerPack(const TriggerProduct& product, Action next, int downloads) {
    const std::string bundle = TriggerPackBundle(product);
    // The count rises after a successful download as well as after a confirmed retry. Counts 0, 1
    // and 2 each start a download; if the bundle is still missing at 3, the error is logged and
    // the queue goes on. An empty bundle name ends here at once, as there is nothing to fetch.
    if (bundle.empty() || downloads >= kTriggerDownloads) {
        Log::Error(kTag, "the trigger pack \"" + product.packName + "\" has no bundle to show");
        return next();
    }
    ExternDownloadItem files;
    files.addDownloadItem("SpecialOffer", bundle);
    NetUi::Current().ShowNetWaiting();
    // The callback keeps no reference to the product; TriggerPack asks the store again, since the
    // offer may have changed during the download. The waiting display is hidden first on success
    // and failure alike, and a notice that cannot show lets the queue go on.
    DownloadManager::Instance().checkSpecificUpdate(
        [next, downloads](DownloadResult result, const std::string& error) {
            NetUi::Current().HideNetWaiting();
            if (result == DownloadResult::Succeed)
                return TriggerPack(next, downloads + 1);
            if (!NoticeController::Show("Notice", error,
                                        [next, downloads] { TriggerPack(next, downloads + 1); }))
                next();
        },
        nullptr, files, "triggerPack");
}

// The lack-of-spins step: the trigger pack's window opens (or goes on) and its popup shows,
// with its icon on the HUD; a bundle still to come is fetched first.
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

void InstallOfferWiring() {
    ActivityManager::services().makeOfferActivity = &MakeOfferActivity;

    CheckSteps& checks = checkSteps();
    checks.firstPurchaseOffer = &FirstPurchaseOffer;
    checks.specialOffers = [](Action next) {
        // Each run of the step starts with an empty set, so offers shown in an earlier run can
        // appear again. CallOnce guards the continuation, which is copied into every popup's
        // callback.
        ShowSpecialOffers(std::make_shared<std::set<int32_t>>(), CallOnce(std::move(next)));
    };
    checks.achievementPack = &AchievementPack;
    checks.triggerPack = [](Action next) { TriggerPack(CallOnce(std::move(next)), 0); };

    TopUIController::Services& hud = TopUIController::services();
    hud.isAchievementPackAvailable = [] {
        StoreManager* store = Store();
        return store && store->IsAchievementPackAvailable();
    };
    hud.createAchievementPackIcon = [](Node& parent) -> Node* {
        auto* icon = QKAchievementPackEntranceController::CreateEntranceIcon();
        // node() may be called only on a real icon, so null is sorted out before the address is
        // taken.
        return Adopt(icon ? &icon->node() : nullptr, parent);
    };
    hud.createFirstChargeIcon = [](Node& parent) -> Node* {
        auto* icon = FirstChargeEntranceController::createActivityIcon();
        return Adopt(icon ? &icon->node() : nullptr, parent);
    };
    hud.hasTriggerProduct = [] {
        StoreManager* store = Store();
        return store && store->getTriggerProduct(false);
    };
    hud.createTriggerPackIcon = [](Node& parent) -> Node* {
        StoreManager* store = Store();
        TriggerProduct* product = store ? store->getTriggerProduct(false) : nullptr;
        auto* icon = product ? QKTriggerPackEntranceController::createPackIcon(*product) : nullptr;
        return Adopt(icon ? &icon->node() : nullptr, parent);
    };
}

}  // namespace tolvaro
