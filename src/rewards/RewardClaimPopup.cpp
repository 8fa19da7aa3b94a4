/*
 * Runs a reward popup from opening to close callback. Open keeps the reward and fills the icon
 * list; a tap leads through Claim to RewardClaims, whose answer comes back to OnClaimAnswer. Two
 * flags steer the taps: _inFlight holds the close button until the answer, while onceFlag blocks
 * further claims and is cleared where another try is allowed.
 */
#include "rewards/RewardClaimPopup.h"

#include <utility>

#include "core/Util.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetErrorCode.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "RewardClaimPopup";
constexpr float kIconLabelY = -65;

}  // namespace

void RewardClaimPopup::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    title = bind.Get<Text>("Title");
    content = bind.Get<Text>("Content");
    contentNode = bind.Find("ItemList");
    collectButton = bind.Get<Button>("CollectButton");
    closeButton = node().Find("CloseButton") ? bind.Get<Button>("CloseButton") : nullptr;
    BindClick(collectButton, this, &RewardClaimPopup::OnClickCollect);
    BindClick(closeButton, this, &RewardClaimPopup::OnClickClose);
}

void RewardClaimPopup::Open(const Args& args) {
    // Taken before the reward check, so a popup opened without a reward still runs its callback
    // when it goes.
    _closeCallback = ArgAt<Action>(args, 1).value_or(nullptr);
    reward = ArgAt<Reward>(args, 0);
    UIPopupBase::Open(args);
    if (!reward) {
        Log::Error(kTag, "Open(): opened without a reward; it closes");
        delayClose();
        return;
    }
    if (Node* list = contentNode.Get(); list && reward->items) {
        for (const Item& item : *reward->items) {
            RewardItemController* icon = RewardItemController::createRewardItem(*list, item);
            if (Node* label = icon && icon->rewardLabel ? &icon->rewardLabel->node() : nullptr)
                label->transform().position.y = kIconLabelY;
        }
    }
    ShowReward();
}

std::string RewardClaimPopup::ItemsText() const {
    std::string text;
    // The separator depends on text being empty, so counts 500 and 10 give "500" and then "500,
    // 10"; without items the result is empty.
    if (reward && reward->items)
        for (const Item& item : *reward->items)
            text += (text.empty() ? "" : ", ") + Util::formatNumber(item.itemCount);
    return text;
}

std::string RewardClaimPopup::DataText(std::string_view key) const {
    if (!reward || !reward->data)
        return {};
    const json::value* v = reward->data->if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

void RewardClaimPopup::OnClickCollect() {
    Claim();
}

void RewardClaimPopup::OnClickClose() {
    if (!claimInFlight())
        Close();
}

void RewardClaimPopup::Claim() {
    if (onceFlag || !reward)
        return;
    if (RewardClaims::Instance().Granted(reward->id)) {
        Log::Info(kTag, "Claim(): reward " + std::to_string(reward->id) +
                            " was granted already; the popup closes");
        Close();
        return;
    }
    // The answer may come after the popup is gone; the handle then yields null and the callback
    // returns false, leaving the grant to the claim service.
    Handle<RewardClaimPopup> self(this);
    const bool sent = RewardClaims::Instance().Claim(
        reward->id, PresentReason(),
        [self](const RewardClaims::Result& result) {
            RewardClaimPopup* popup = self.Get();
            return popup && popup->OnClaimAnswer(result);
        },
        [self] {
            if (RewardClaimPopup* popup = self.Get())
                popup->Close();
        });
    // A claim the service did not take leaves both flags false, so the next tap can try again.
    onceFlag = sent;
    _inFlight = sent;
}

bool RewardClaimPopup::OnClaimAnswer(const RewardClaims::Result& result) {
    _inFlight = false;
    if (result.outcome == RewardClaims::Outcome::TimedOut) {
        Handle<RewardClaimPopup> self(this);
        // onceFlag stays set until the notice is confirmed, so taps before that send nothing; the
        // next Claim first checks whether a late grant has arrived.
        NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
            if (RewardClaimPopup* open = self.Get())
                open->onceFlag = false;
        });
        return false;
    }
    if (result.outcome == RewardClaims::Outcome::Refused) {
        const int errorCode = result.reply ? result.reply->errorCode : -1;
        Log::Error(kTag, "OnClaimAnswer(): the claim of reward " + std::to_string(reward->id) +
                             " failed, code " + std::to_string(errorCode));
        NoticeController::Show("Notice", NetErrorCode::getDescription(errorCode));
        if (OnFailure() == FailureMode::Retry)
            onceFlag = false;
        else
            Close();
        return false;
    }
    // A success without items has nothing to present, so OnClaimed is skipped as well.
    if (!result.items) {
        Close();
        return false;
    }
    Log::Info(kTag, std::string(node().name()) + ": reward " + std::to_string(reward->id) +
                        " granted " + std::to_string(result.items->size()) +
                        " items; presented as \"" + PresentReason() + "\"");
    OnClaimed();
    // Hidden rather than closed: closing now would run the close callback before the presentation;
    // the second callback given to RewardClaims closes the popup.
    FakeHide(true);
    return true;
}

void RewardClaimPopup::DestroySelf() {
    UIPopupBase::DestroySelf();
    RunCloseCallback();
}

void RewardClaimPopup::OnDestroy() {
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

void RewardClaimPopup::RunCloseCallback() {
    // DestroySelf and OnDestroy both come here; emptying the member before the call makes the
    // second arrival do nothing.
    if (Action cb = std::exchange(_closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
