#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/SectionRewardClaims.h"
#include "model/Item.h"
#include "net/StateRequest.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKS2CClaimCollectActivityReward;

// The rewards of the collect event's completed sections, collected with one tap through the
// registry's section claims, which move the event on (and book the goods should the popup go
// first). The claim goes to the server once; a granted one's goods are presented (and credited)
// from the reply, not from the list shown. A time-out or a lost connection shows the notice and
// lets the player tap again (a tap while the timed-out claim may still be answered does
// nothing; once it was answered the popup only closes); a refused claim tells the slot to
// refresh its bar and finish its settle, and closes. The callback runs once, when
// the popup goes, with true after a refused claim. Template
// "UI/ActivityCommon/CollectActivityRewardPopup": "Title", "RewardNode", "CollectButton".
class CollectActivityRewardController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "CollectActivityRewardController";
    using Callback = std::function<void(bool isError)>;
    static constexpr double kClaimTimeout = SectionRewardClaims::kTimeout;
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
    bool claimInFlight() const;

  protected:
    void OnDestroy() override;

  private:
    void layoutItems();
    // Sends the claim; once a late reply moved the event past the sections shown, the popup
    // closes instead.
    void claim();
    // Whether the popup presents a grant (it does whenever it is still there to).
    bool onClaimAnswer(const StateRequest::Result& result);
    void presentGrant(const QKS2CClaimCollectActivityReward& reply);
    void onClaimRefused();
    void runCloseCallback();

    Callback closeCallback;
    // The record's section when the popup opened.
    std::optional<int32_t> _section;
    TimerHandle _clickTimer;
    ScopedConnection _voyageOver;
    bool _destroyed = false;
};

}  // namespace tolvaro
