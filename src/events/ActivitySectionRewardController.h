#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/NetRequestProcessor.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKS2CClaimActivityReward;

// The reward of one reached section, claimed with a tap ("logic.activityHandler.
// claimActivityReward"). The claim goes once; its reply's record moves the event on and its
// goods are presented (and credited) from the reply. A time-out shows the notice and lets the
// player tap again; a refused claim takes over the reply's record, spins and coins, tells the
// slot to finish its settle and closes. The callback runs once, when the popup goes, with true
// after a refused claim.
//
// Here it is the collect event's popup: the section's reward, with the boom item beside it
// while the reward boom runs. Events with a presentation of their own derive and override the
// layout and what a granted claim shows. Template: "Reward" (the node the rewards stand
// under), "Tap" (a Text), "Title", "Light"; the popup's root button is the tap area.
class ActivitySectionRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "ActivitySectionRewardController";
    using Callback = std::function<void(bool isError)>;
    static constexpr double kClaimTimeout = 20.0;

    Handle<Node> rewardTransform;
    Handle<Text> tapLabel;
    Handle<Node> titleSprite;
    Handle<Node> effectLight;
    int32_t activityId = 0;
    bool clickFlag = false;
    bool onceFlag = false;
    bool isError = false;
    std::vector<Item> shownItems;

    // Null for an empty path or a template that is not there.
    static ActivitySectionRewardController* createAndPopup(const std::string& path,
                                                           int32_t activityId, Callback callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    virtual void onClickCollect();
    bool claimInFlight() const { return processor != nullptr; }

  protected:
    void OnDestroy() override;
    // Sends the claim unless one is in flight; without the event the popup closes.
    void claim();
    // Lays out what the popup shows before the tap.
    virtual void layout();
    // The claim was granted; the record is not yet handed on.
    virtual void onClaimGranted(const std::shared_ptr<QKS2CClaimActivityReward>& reply);
    // Whether a claim shows the loading indicator after a moment.
    virtual bool spareLoading() const { return false; }
    bool eventExists() const;
    void runCloseCallback();

    Callback closeCallback;
    std::unique_ptr<NetRequestProcessor> processor;
    TimerHandles _timers;

  private:
    void onClaimReply(const std::shared_ptr<QKS2CClaimActivityReward>& reply, int errorCode);
    void onClaimRefused(const std::shared_ptr<QKS2CClaimActivityReward>& reply);
    bool _destroyed = false;
};

}  // namespace tolvaro
