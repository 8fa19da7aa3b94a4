#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "net/StateRequest.h"
#include "store/ads/AdManager.h"
#include "store/ads/AdSlot.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Image;
class Text;

// The reward of a watched video: shows the tier of the video just counted and claims it from
// the server with one tap through the ad service, naming the slot and the video's impression;
// the server's items are presented and credited, then the popup closes and runs its
// continuation once. A claim answered after its time-out is booked by the service and the
// popup closes. Arguments:
// 0 the slot (RewardAdType), 1 continuation. Template "UI/Ad/AdRewardPopup": "CoinSprite"
// with "CoinSprite/Label", "SpinSprite" with "SpinSprite/Label", "Content", "CollectButton".
class QKAdRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKAdRewardController";
    static constexpr double kClaimTimeout = AdManager::kClaimTimeout;
    // The notice's text when the slot is gone from the configuration.
    static constexpr int kSlotMissingCode = 90011;

    Handle<Text> coinLabel, spinLabel, contentLabel;
    Handle<Image> coinSprite, spinSprite;
    RewardAdType adType = RewardAdType::SLOT_SCENE;
    std::function<void()> closeCallback;
    bool onceFlag = false;

    // Opens the popup; when it cannot open, the continuation runs at once.
    static QKAdRewardController* createAndPopup(RewardAdType type, std::function<void()> then);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void onClickCollect();
    const std::string& impression() const { return _impressionId; }

  protected:
    void OnDestroy() override;

  private:
    // Whether the granted items are presented here.
    bool onClaimEnded(const StateRequest::Result& result);
    void OnTimeout();
    void showRewardAnim(const std::vector<Item>& items);
    void RunCloseCallback();

    std::string _impressionId;
};

}  // namespace tolvaro
