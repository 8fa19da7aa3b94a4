#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"
#include "net/StateRequest.h"
#include "ui/UIBase.h"

namespace tolvaro {

class IEventParam;
class LuckyBubbleController;

// One gift rising as a bubble: it waits its turn in the batch, floats from below the screen to
// above it and is gone; a tap bursts it (one claim however often it is tapped), shows the gift
// and ends it 1.45 s later. The rise stands still while the player is out of the player scene;
// the burst never does. Its parts are made in code: "BubbleIcon", "RewardNode" (with
// "CoinNode", "SpinNode", "CountLabel") and the tap area "BubbleBtn".
class LuckyBubbleItem : public Component {
  public:
    static constexpr float kFlyTimeBase = 13;
    static constexpr double kBurstSeconds = 1.45;

    Handle<Image> bubbleIcon;
    Handle<Node> rewardNode, coinNode, spinNode, bubbleBtn;
    Handle<Text> countLabel;
    Handle<Animator> bubbleAnimator;
    float flyTimeBase = kFlyTimeBase;
    bool clickFlag = false;
    bool pauseFlag = false;

    // The bubble's parts under `parent`.
    static LuckyBubbleItem& Create(Node& parent);

    // Shows the gift and starts the rise of the bubble at 1-based place `index` of its batch.
    void setBubbleInfo(const Item& item, const std::optional<std::string>& sprite,
                       LuckyBubbleController* controller, int32_t index);
    void onClick();
    void pause();
    void resume();

    const Item& item() const { return _item; }
    bool rising() const { return _rise.has_value(); }
    // Seconds before the rise starts moving, and its length (both drawn at setBubbleInfo).
    double riseDelay() const { return _rise ? _rise->delay : 0; }
    double riseDuration() const { return _rise ? _rise->duration : 0; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Rise {
        double delay = 0;
        double duration = 0;
        double elapsed = 0;
        float fromY = 0;
        float toY = 0;
    };
    void startRise(int32_t index);
    void burst();

    Item _item;
    Handle<LuckyBubbleController> _controller;
    int32_t _index = 0;
    std::optional<Rise> _rise;
    TimerHandles _burstTimers;
    ScopedConnections _connections;
};

// The full-screen, see-through layer the bubbles rise in: opened once with the first lucky
// bubble event and kept, hidden while the player is out of the player scene. Each announced
// gift becomes a bubble with one of the event's art variants; a tapped bubble's gift is claimed
// from the server by the id the server gave it, and what the server grants is credited, also
// when the grant comes after the claim's time-out (the layer lives as long as the run).
// Template "UI/ActivityCommon/LuckyBubbleMask" with "BubbleLayer".
class LuckyBubbleController : public UIMaskBase {
  public:
    static constexpr std::string_view ClassName = "LuckyBubbleController";
    static constexpr double kClaimTimeout = 10.0;

    Handle<Node> bubbleLayer;

    static void createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void OnShowLuckyBubbles(IEventParam* param);
    void createBubbles(const std::vector<Item>& items, int32_t activityId);
    void claimBubble(const Item& item);
    size_t claimsInFlight() const { return _claimsInFlight; }

  private:
    // A claim's answer, in time or after its time-out.
    void onClaimReply(const NetManager::S2CPtr& reply);

    // The claims by their own number.
    StateRequest _claims{"QKS2CClaimBubbles", [] {
                             RequestRules rules;
                             rules.timeoutSec = kClaimTimeout;
                             return rules;
                         }()};
    uint64_t _lastClaim = 0;
    size_t _claimsInFlight = 0;
    ScopedConnections _connections;
};

}  // namespace tolvaro
