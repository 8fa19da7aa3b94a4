#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/IslandRushActivity.h"
#include "model/Item.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IslandRushIntroduceController;

// The rewards of the island just reached, collected with one tap through the event, which moves
// itself on with the reply (and books the goods should the popup go first). A time-out or a
// lost connection shows the notice and its button taps again (a claim that may still be
// answered is not sent twice; once it was answered the popup only closes); a refused claim
// ends the loop (both popups close). On success the goods are presented; the popup's going
// reopens the introduction. Template "UI/ActivityCommon/IslandRushRewardPopup": "Title",
// "RewardNode", "CollectButton".
class IslandRushRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "IslandRushRewardController";
    static constexpr double kClaimTimeout = IslandRushActivity::kClaimTimeout;
    static constexpr double kClickDelaySeconds = 1.0;

    std::vector<Item> itemList;
    int32_t _activityId = 0;
    bool clickFlag = false;
    bool _onceFlag = false;

    static IslandRushRewardController* createAndPopup(const std::vector<Item>& items,
                                                      std::function<void()> callback,
                                                      int32_t activityId,
                                                      IslandRushIntroduceController* introduce);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClickCollect();
    bool claimInFlight() const;

  protected:
    void OnDestroy() override;

  private:
    // Sends the claim; without the event, or once a late reply paid the island, the popup
    // closes instead.
    void claim();
    // Whether the popup presents a grant (it does whenever it is still there to).
    bool onClaimAnswer(const StateRequest::Result& result);
    void runCloseCallback();

    std::function<void()> closeCallback;
    Handle<IslandRushIntroduceController> _introduce;
    // The event's settled island when the popup opened.
    int32_t _rewardIslandId = 0;
    TimerHandle _clickTimer;
    bool _destroyed = false;
};

}  // namespace tolvaro
