/*
 * Does nothing for any ad request: no reward video is ever reported ready or shown.
 */
#include "store/ads/AdHelper.h"

namespace tolvaro {

void AdHelper::init(AdManager&) {}

bool AdHelper::isRewardVideoReady(const std::string&) {
    return false;
}

bool AdHelper::showRewardVideo(const std::string&) {
    return false;
}

void AdHelper::onApplicationPause(bool) {}

void AdHelper::loadRewardVideo(const std::string&) {}

}  // namespace tolvaro
