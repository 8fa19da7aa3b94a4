/*
 * Shows what a watched video pays and claims it when the player collects. Open() fixes the slot
 * and the impression, and refreshUI() previews the tier from the local configuration. A tap sends
 * the claim through AdManager, whose result either starts the reward animation, closes the popup
 * or unlocks the button for another try. The callbacks hold a Handle, not a raw pointer, since the
 * popup may be gone when they run. The follow-up action runs when the popup is destroyed.
 */
#include "store/ads/QKAdRewardController.h"

#include <utility>

#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "net/NetErrorCode.h"
#include "net/messages/StoreMessages.h"
#include "store/ads/AdManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKAdRewardController";

void ShowNode(Image* image, bool show) {
    if (image)
        image->node().SetActive(show);
}

}  // namespace

QKAdRewardController* QKAdRewardController::createAndPopup(RewardAdType type,
                                                           std::function<void()> then) {
    // `then` is copied into the arguments, so it is still at hand if no popup opens; the caller's
    // flow goes on either way.
    auto* popup = UIManager::Instance().OpenPopup<QKAdRewardController>({type, then});
    if (!popup && then)
        then();
    return popup;
}

void QKAdRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    coinSprite = bind.Get<Image>("CoinSprite");
    coinLabel = bind.Get<Text>("CoinSprite/Label");
    spinSprite = bind.Get<Image>("SpinSprite");
    spinLabel = bind.Get<Text>("SpinSprite/Label");
    contentLabel = bind.Get<Text>("Content");
    BindClick(bind.Get<Button>("CollectButton"), this, &QKAdRewardController::onClickCollect);
}

void QKAdRewardController::Open(const Args& args) {
    adType = ArgAt<RewardAdType>(args, 0).value_or(RewardAdType::SLOT_SCENE);
    if (auto then = ArgAt<std::function<void()>>(args, 1))
        closeCallback = std::move(*then);
    UIPopupBase::Open(args);
    // Read once on opening, so a retry after a time-out names the same impression.
    _impressionId = AdManager::Instance().rewardedImpression(adType);
    refreshUI();
}

void QKAdRewardController::refreshUI() {
    // Both icons start hidden, and the loop shows only the kinds the tier contains; items of other
    // kinds are not previewed.
    ShowNode(coinSprite.Get(), false);
    ShowNode(spinSprite.Get(), false);
    const AdSlot* slot = AdManager::Instance().getRewardAdSlot(adType);
    if (!slot) {
        Log::Error(kTag, "refreshUI(): slot " + std::to_string(static_cast<int>(adType)) +
                             " is not configured; the popup closes");
        delayClose();
        return;
    }
    // What the tier of the video just counted pays; the server's reply is what is credited.
    for (const Item& item : slot->getBonus(true)) {
        if (item.itemType == ItemType::Spins) {
            ShowNode(spinSprite.Get(), true);
            if (Text* label = spinLabel.Get())
                label->text = Util::toThreeParts(item.itemCount);
        } else if (item.itemType == ItemType::Coin) {
            ShowNode(coinSprite.Get(), true);
            if (Text* label = coinLabel.Get())
                label->text = Util::formatNumber(item.itemCount);
        }
    }
}

void QKAdRewardController::onClickCollect() {
    // Blocks further taps while a claim is under way. It is released only where the claim may be
    // tried again.
    if (onceFlag)
        return;
    onceFlag = true;
    Handle<QKAdRewardController> self(this);
    const bool sent = AdManager::Instance().claimReward(
        adType, _impressionId,
        [self](const StateRequest::Result& result) {
            QKAdRewardController* popup = self.Get();
            // A closed popup answers false, which makes AdManager book the granted items itself.
            return popup && popup->onClaimEnded(result);
        },
        [self] {
            // This late answer has already been booked by AdManager, so there is nothing to
            // animate and the popup just closes.
            if (QKAdRewardController* popup = self.Get())
                popup->Close();
        });
    if (!sent) {
        NoticeController::Show("Notice", NetErrorCode::getDescription(kSlotMissingCode));
        Close();
    }
}

// Returns true only when this popup presents the items. Each false path leaves a successful grant
// to AdManager, so returning true without the animation would lose the items.
bool QKAdRewardController::onClaimEnded(const StateRequest::Result& result) {
    using Outcome = StateRequest::Outcome;
    switch (result.outcome) {
        case Outcome::Succeeded:
            break;
        case Outcome::Busy:
            // The claim that timed out may still be answered; its answer closes the popup.
            onceFlag = false;
            return false;
        case Outcome::Refused:
            Log::Error(kTag, "onClaimReward(): logic.logicHandler.claimAdReward failed, code " +
                                 std::to_string(result.ErrorCode()));
            NoticeController::Show("Notice", NetErrorCode::getDescription(result.ErrorCode()));
            Close();
            return false;
        case Outcome::TimedOut:
        case Outcome::NotSent:
        case Outcome::Cut:
            // The claim's fate is unknown here, so the popup stays open for another try.
            OnTimeout();
            return false;
    }
    auto reply = result.As<QKS2CClaimAdReward>();
    if (!reply || reply->items.empty()) {
        Close();
        return false;
    }
    showRewardAnim(reply->items);
    return true;
}

void QKAdRewardController::OnTimeout() {
    Handle<QKAdRewardController> self(this);
    NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
        // The button is unlocked from the notice's callback and not before it, and only if the
        // popup still exists.
        if (QKAdRewardController* popup = self.Get())
            popup->onceFlag = false;
    });
}

void QKAdRewardController::showRewardAnim(const std::vector<Item>& items) {
    FakeHide(false);
    Handle<QKAdRewardController> self(this);
    // The popup stays alive through the animation and closes from its callback, so the follow-up
    // action waits for the reward to be shown.
    EffectManager::Instance().showRewardAnim(
        items,
        [self] {
            if (QKAdRewardController* popup = self.Get())
                popup->Close();
        },
        "ad_reward");
}

void QKAdRewardController::OnDestroy() {
    // Running it on destruction covers every way the popup can end, not only a collected reward.
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

void QKAdRewardController::RunCloseCallback() {
    // The member is emptied before the call, so the action runs once even if it leads back here.
    if (auto then = std::exchange(closeCallback, nullptr))
        then();
}

}  // namespace tolvaro
