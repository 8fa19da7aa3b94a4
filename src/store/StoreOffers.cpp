/*
 * Decides when the trigger pack and the achievement pack are on offer, measuring their windows
 * against the server's clock. The trigger pack's end is kept on the device in seconds, while the
 * achievement pack's record counts in milliseconds. Asking can itself open a window:
 * getTriggerProduct(true) and IsAchievementPackAvailable() write their new state back, so neither
 * is a plain query.
 */
#include "core/LocalStorage.h"
#include "core/TimeUtil.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTriggerExpireKey = "triggerPackExpire";
}  // namespace

int64_t StoreManager::ServerTimeMs() const {
    return LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() : 0;
}

void StoreManager::LoadTriggerExpire() {
    // The device is read once; without a stored value the end becomes 0, which counts as expired.
    if (triggerPackExpire == -1)
        triggerPackExpire = LocalStorage::GetInt(kTriggerExpireKey, 0, LocalStorage::Scope::Player);
}

void StoreManager::updateTriggerStore(
    const std::vector<std::shared_ptr<TriggerProduct>>& triggerStore) {
    // With no pack held, the server's is taken even if a stored window is still running, and that
    // window then applies to it.
    if (triggerProduct) {
        LoadTriggerExpire();
        // A running offer is not replaced by the next one the server names.
        if (ServerTimeMs() / 1000 < triggerPackExpire)
            return;
    }
    if (!triggerStore.empty() && triggerStore.front()) {
        triggerProduct = triggerStore.front();
        AskPricesOfNew({triggerProduct});
    }
}

TriggerProduct* StoreManager::getTriggerProduct(bool needGenerate) {
    if (!triggerProduct)
        return nullptr;
    LoadTriggerExpire();
    const int64_t now = ServerTimeMs() / 1000;
    if (now < triggerPackExpire)
        return triggerProduct.get();
    if (!needGenerate)
        return nullptr;
    // The duration is in milliseconds: at second 1000, a duration of 1800000 ends the offer at
    // 2800.
    triggerPackExpire = now + triggerProduct->duration / 1000;
    LocalStorage::SetInt(kTriggerExpireKey, triggerPackExpire, LocalStorage::Scope::Player);
    return triggerProduct.get();
}

bool StoreManager::IsAchievementPackAvailable() {
    if (!AchievementPack || !HProfileManager::HasInstance())
        return false;
    const AchievementProduct& pack = *AchievementPack;
    AchievementPackData d = AchievementPackData::Load();
    const int64_t t = ServerTimeMs();
    // Away from the pack's island an open window may run out, but no new one is started.
    if (HProfileManager::Instance().IslandId() != pack.islandId)
        return d.islandId == pack.islandId && d.purchaseCount < pack.countLimit && t < d.expireTime;
    if (d.islandId != pack.islandId) {
        d.islandId = pack.islandId;
        d.expireTime = t + pack.firstDuration;
        d.todayPop = 1;
        d.totalPop = 1;
        d.lastShowTime = t;
        d.purchaseCount = 0;
        d.Store();
    } else if (d.purchaseCount >= pack.countLimit) {
        return false;
    } else if (TimeUtil::IsSameDay(t, d.lastShowTime)) {
        // On the same day a new window needs the last one to have ended and a popup left: with
        // dayPopup 2, one reopening.
        if (t >= d.expireTime && d.todayPop < pack.dayPopup) {
            d.expireTime = t + pack.laterDuration;
            ++d.todayPop;
            ++d.totalPop;
            d.lastShowTime = t;
            d.Store();
        }
    } else {
        // A new day restarts the daily count and the window, even if the old one was still
        // running.
        d.expireTime = t + pack.laterDuration;
        d.todayPop = 1;
        ++d.totalPop;
        d.lastShowTime = t;
        d.Store();
    }
    return d.todayPop <= pack.dayPopup && t < d.expireTime && d.totalPop <= pack.maxPopup;
}

int64_t StoreManager::GetAchievementPackExpireTime() {
    // Whole seconds, rounded down: 999 ms left gives 0.
    const int64_t left = (AchievementPackData::Load().expireTime - ServerTimeMs()) / 1000;
    return left > 0 ? left : 0;
}

bool StoreManager::IsLastPopupAchievementPack() const {
    if (!AchievementPack)
        return false;
    const int32_t island =
        HProfileManager::HasInstance() ? HProfileManager::Instance().IslandId() : 0;
    return AchievementPackData::Load().totalPop == AchievementPack->maxPopup ||
           AchievementPack->islandId < island;
}

void StoreManager::OnPurchaseAchievementPack(const std::string& productId) {
    if (!AchievementPack || AchievementPack->id != productId)
        return;
    AchievementPackData d = AchievementPackData::Load();
    ++d.purchaseCount;
    d.Store();
}

}  // namespace tolvaro
