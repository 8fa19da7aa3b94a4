#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Reward.h"
#include "social/RewardClaims.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// A popup that shows one server-kept reward and claims it with one tap: Open(args) takes the
// reward (args[0]) and the close callback (args[1]); the callback runs once, when the popup is
// destroyed. Taps while a claim is in flight or done send nothing; the claim goes through
// RewardClaims, which applies the reply whatever becomes of the popup, books a reward once a
// run, and books a grant that comes after the time-out without a popup. On success the popup
// hides while the reward presentation credits the granted items, then the popup closes. A
// time-out shows the notice with the time-out text, whose OK allows collecting again.
// Template parts: "Title", "Content" (texts), "ItemList" (the reward's icons), "CollectButton",
// and optionally "CloseButton".
class RewardClaimPopup : public UIPopupBase {
  public:
    using Action = std::function<void()>;
    static constexpr double kClaimTimeout = RewardClaims::kTimeout;

    std::optional<Reward> reward;
    bool onceFlag = false;
    Handle<Text> title, content;
    Handle<Node> contentNode;
    Handle<Button> collectButton, closeButton;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;

    virtual void OnClickCollect();
    void OnClickClose();
    bool claimInFlight() const { return _inFlight; }

  protected:
    // What a failed reply does: closes the popup, or keeps it open for another try.
    enum class FailureMode { Close, Retry };

    virtual std::string PresentReason() const = 0;
    virtual FailureMode OnFailure() const { return FailureMode::Close; }
    // Called with the reward once its claim succeeded, before the presentation.
    virtual void OnClaimed() {}
    // Fills the texts once the reward is known.
    virtual void ShowReward() {}
    // The reward's amounts for a text's "{0}": "500, 10".
    std::string ItemsText() const;
    // A text of the reward's data; empty when absent or not a text.
    std::string DataText(std::string_view key) const;

    void Claim();
    void OnDestroy() override;

  private:
    // Whether the grant is presented here; the claim service books it otherwise.
    bool OnClaimAnswer(const RewardClaims::Result& result);
    void RunCloseCallback();

    Action _closeCallback;
    bool _inFlight = false;
};

}  // namespace tolvaro
