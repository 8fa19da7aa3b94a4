/*
 * Shows the items of one reward in a popup and claims it when the player presses collect.
 * createAndPopup packs its arguments in the order in which Open reads them back, and Open must
 * have stored the reward before a click has any effect. The claim's result then decides whether
 * the popup stays, closes or is hidden, and OnDestroy hands control back through the close
 * callback.
 */
#include "social/QKBindRewardController.h"

#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetUi.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKBindRewardController";
constexpr float kCountLabelY = -65;
}  // namespace

QKBindRewardController* QKBindRewardController::createAndPopup(const Reward& reward,
                                                               std::function<void()> closeCallback,
                                                               bool fromGuide) {
    return UIManager::Instance().OpenPopup<QKBindRewardController>(
        {reward, std::move(closeCallback), fromGuide});
}

void QKBindRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    contentNode = bind.Find("Content");
    BindClick(bind.Get<Button>("CollectButton"), this, &QKBindRewardController::onClickCollect);
}

void QKBindRewardController::Open(const Args& args) {
    bindReward = ArgAt<Reward>(args, 0);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    _fromGuide = ArgAt<bool>(args, 2).value_or(false);
    UIPopupBase::Open(args);
    if (!bindReward) {
        delayClose();
        return;
    }
    if (Node* content = contentNode.Get(); content && bindReward->items) {
        for (const Item& item : *bindReward->items) {
            RewardItemController* cell = RewardItemController::createRewardItem(*content, item);
            if (cell && cell->rewardLabel)
                cell->rewardLabel->node().transform().position.y = kCountLabelY;
        }
    }
}

void QKBindRewardController::onClickCollect() {
    // Open leaves the reward empty when it got none, and a click can still arrive before the
    // delayed close.
    if (!bindReward)
        return;
    Handle<QKBindRewardController> self(this);
    // Holds a handle, not this, because the popup may be gone when the answer comes. It returns
    // true only for a claim that brought items; a time-out returns false and leaves the popup as
    // it is.
    auto answered = [self](const RewardClaim::Result& result) {
        QKBindRewardController* c = self.Get();
        if (!c || result.outcome == RewardClaim::Outcome::TimedOut)
            return false;
        if (result.outcome == RewardClaim::Outcome::Refused) {
            Log::Info(kTag, "get bind reward error,code is :" + result.reply->Route());
            NetUi::Current().ShowNoticeText(result.reply->showErrorMsg(), nullptr, 0);
            c->Close();
            return false;
        }
        if (!result.items) {
            c->Close();
            return false;
        }
        if (c->_fromGuide)
            LogManager::LogNewbie("reward_spins", "");
        c->FakeHide(false);
        return true;
    };
    claim.Start(bindReward->id, "bind_fb", answered, [self] {
        if (self)
            self->Close();
    });
}

void QKBindRewardController::OnDestroy() {
    // The member is emptied before the call, so the callback runs at most once even if it leads
    // back here.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
