#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/NetRequestProcessor.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKS2CClaimCollectActivityReward;

// The rewards of the collect event's completed sections, collected with one tap. The claim
// goes to the server once; its reply's record moves the event on and its goods are presented
// (and credited) from the reply, not from the list shown. A time-out shows the notice and lets
// the player tap again; a refused claim takes over the reply's record, spins and coins, tells
// the slot to refresh its bar and finish its settle, and closes. The callback runs once, when
// the popup goes, with true after a refused claim. Template
// "UI/ActivityCommon/CollectActivityRewardPopup": "Title", "RewardNode", "CollectButton".
class CollectActivityRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "CollectActivityRewardController";
    using Callback = std::function<void(bool isError)>;
    static constexpr double kClaimTimeout = 20.0;
    static constexpr double kClickDelaySeconds = 1.0;

    Handle<Text> tipsLabel;
    Handle<Node> rewardNode;
    Handle<Button> collectButton;
    std::vector<Item> itemList;
    int32_t _activityId = 0;
    bool clickFlag = false;
    bool onceFlag = false;
    bool isError = false;

    static CollectActivityRewardController* createAndPopup(int32_t activityId,
                                                           const std::vector<Item>& items,
                                                           Callback callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onClickCollect();
    bool claimInFlight() const { return processor != nullptr; }

  protected:
    void OnDestroy() override;

  private:
    void layoutItems();
    void claim();
    void onClaimReply(const std::shared_ptr<QKS2CClaimCollectActivityReward>& reply, int errorCode);
    void onClaimRefused(const std::shared_ptr<QKS2CClaimCollectActivityReward>& reply);
    void runCloseCallback();

    Callback closeCallback;
    std::unique_ptr<NetRequestProcessor> processor;
    TimerHandle _clickTimer;
    ScopedConnection _voyageOver;
    bool _destroyed = false;
};

}  // namespace tolvaro
