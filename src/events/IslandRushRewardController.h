#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/NetRequestProcessor.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IslandRushIntroduceController;
class QKS2CClaimIslandRushReward;

// The rewards of the island just reached, collected with one tap. A time-out shows the notice
// and its button sends the claim again, once; a refused claim takes over the reply's spins
// and coins and ends the loop (both popups close). On success the reply's record and
// configuration move the event on and its goods are presented; the popup's going reopens the
// introduction. Template "UI/ActivityCommon/IslandRushRewardPopup": "Title", "RewardNode",
// "CollectButton".
class IslandRushRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "IslandRushRewardController";
    static constexpr double kClaimTimeout = 10.0;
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
    bool claimInFlight() const { return _processor != nullptr; }

  protected:
    void OnDestroy() override;

  private:
    void claim();
    void onClaimReply(const std::shared_ptr<QKS2CClaimIslandRushReward>& reply, int errorCode);
    void runCloseCallback();

    std::function<void()> closeCallback;
    Handle<IslandRushIntroduceController> _introduce;
    std::unique_ptr<NetRequestProcessor> _processor;
    TimerHandle _clickTimer;
    bool _destroyed = false;
};

}  // namespace tolvaro
