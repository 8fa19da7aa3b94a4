#include "app/AdWiring.h"

#include "engine/Node.h"
#include "rewards/DailyWheelManager.h"
#include "store/ads/AdManager.h"
#include "store/ads/VideoEntranceController.h"
#include "ui/TopUIController.h"

namespace tolvaro {
namespace {

AdManager& Ads() {
    return AdManager::Instance();
}

RewardAdType AdType(int type) {
    return static_cast<RewardAdType>(type);
}

// The entrance of kind T on `node`, added and started once.
template <class T>
void StartEntrance(Node* node) {
    if (!node)
        return;
    T* entrance = node->GetComponent<T>();
    if (!entrance)
        entrance = &node->AddComponent<T>();
    entrance->init();
}

}  // namespace

void InstallAdWiring() {
    TopUIController::Services& hud = TopUIController::services();
    hud.initEntrances = [](Node* videoSpin, Node* videoCoin) {
        Ads().init();
        StartEntrance<VideoSpinEntranceController>(videoSpin);
        StartEntrance<VideoCoinEntranceController>(videoCoin);
    };
    hud.wantVideoEntrance = [](Node& node, bool wanted) {
        auto* entrance = node.GetComponent<VideoEntranceController>();
        if (!entrance) {
            node.SetActive(false);
            return;
        }
        if (wanted)
            entrance->showEntrance();
        else
            entrance->hideEntrance();
    };

    DailyWheelManager::Services& wheel = DailyWheelManager::services();
    wheel.getRewardAdSlot = [](int type) -> std::optional<DailyWheelManager::RewardAdSlot> {
        const AdSlot* slot = Ads().getRewardAdSlot(AdType(type));
        if (!slot)
            return std::nullopt;
        return DailyWheelManager::RewardAdSlot{slot->getLimitCount(), slot->getWatchCount()};
    };
    wheel.isRVReady = [](int type) { return Ads().isRVReady(AdType(type)); };
    wheel.logAdButtonShow = [](int type) { Ads().logAdButtonShow(AdType(type)); };
    wheel.showRewardVideo = [](int type, std::function<void(bool)> closeCB,
                               const std::string& from) {
        // The wheel waits for its answer: a video that could not start answers at once.
        auto once = std::make_shared<std::function<void(bool)>>(std::move(closeCB));
        auto answer = [once](bool rewarded) {
            if (auto cb = std::exchange(*once, nullptr))
                cb(rewarded);
        };
        if (!Ads().showRewardVideo(AdType(type), answer, from))
            answer(false);
    };
}

}  // namespace tolvaro
