#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKS2CClaimActivityReward;

// The reward of one reached section, claimed with a tap through the registry's section claims
// ("logic.activityHandler.claimActivityReward"), which move the event on (and book the goods
// should the popup go first). The claim goes once; a granted one's goods are presented (and
// credited) from the reply. A time-out or a lost connection shows the notice and lets the
// player tap again (a tap while the timed-out claim may still be answered does nothing; once it
// was answered the popup only closes); a refused claim tells the slot to finish its settle and
// closes. The callback runs once, when the popup goes, with true after a refused claim.
//
// Here it is the collect event's popup: the section's reward, with the boom item beside it
// while the reward boom runs. Events with a presentation of their own derive and override the
// layout and what a granted claim shows. Template: "Reward" (the node the rewards stand
// under), "Tap" (a Text), "Title", "Light"; the popup's root button is the tap area.
class ActivitySectionRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "ActivitySectionRewardController";
    using Callback = std::function<void(bool isError)>;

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
    bool claimInFlight() const;

  protected:
    void OnDestroy() override;
    // Sends the claim unless one is in flight; without the event, or once a late reply moved
    // it past the section shown, the popup closes.
    void claim();
    // Lays out what the popup shows before the tap.
    virtual void layout();
    // The claim was granted; the registry has the reply's record already.
    virtual void onClaimGranted(const std::shared_ptr<QKS2CClaimActivityReward>& reply);
    bool eventExists() const;
    void runCloseCallback();

    Callback closeCallback;
    TimerHandles _timers;

  private:
    // Whether the popup presents a grant (it does whenever it is still there to).
    bool onClaimAnswer(const StateRequest::Result& result);
    void onClaimRefused();
    // The record's section when the popup opened.
    std::optional<int32_t> _section;
    bool _destroyed = false;
};

}  // namespace tolvaro
