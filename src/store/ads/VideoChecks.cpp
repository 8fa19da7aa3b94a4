/*
 * Chooses at the end of a lack queue between opening a video offer and going straight on; the
 * continuation is either called here or handed to the popup.
 */
#include "store/ads/VideoChecks.h"

#include <utility>

#include "store/ads/AdManager.h"
#include "store/ads/QKMoreCoinController.h"
#include "store/ads/QKMoreSpinController.h"

namespace tolvaro {

void CheckMoreSpinsVideo(std::function<void()> next) {
    AdManager& ads = AdManager::Instance();
    // Outside group "a" the queue goes on even when a video is ready.
    if (!ads.isGroup("a") || !ads.isRVReady(RewardAdType::SLOT_SCENE))
        return next();
    QKMoreSpinController::createAndPopup(RewardAdType::SLOT_SCENE, std::move(next));
}

void CheckMoreCoinsVideo(std::function<void()> next) {
    if (!AdManager::Instance().isRVReady(RewardAdType::ISALND_SCENE))
        return next();
    QKMoreCoinController::createAndPopup(RewardAdType::ISALND_SCENE, std::move(next));
}

}  // namespace tolvaro
