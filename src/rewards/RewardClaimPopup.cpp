#include "rewards/RewardClaimPopup.h"

#include <utility>

#include "core/CheckQueues.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/GeneralMessages.h"
#include "ui/EffectManager.h"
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
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "Claim(): no connection to claim with");
        return;
    }
    onceFlag = true;
    auto request = std::make_shared<QKC2SClaimRewards>();
    request->rewardIds = {reward->id};
    Handle<RewardClaimPopup> self(this);
    _processor = NetRequestProcessor::Create(
        request,
        [self](const std::string&) {
            RewardClaimPopup* popup = self.Get();
            if (!popup || !popup->_processor)
                return;
            popup->_processor.reset();
            NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
                if (RewardClaimPopup* open = self.Get())
                    open->onceFlag = false;
            });
        },
        "QKS2CClaimRewards",
        [self](const NetManager::S2CPtr& base) {
            RewardClaimPopup* popup = self.Get();
            // Only the first reply of the claim in flight counts.
            if (!popup || !popup->_processor)
                return;
            popup->_processor.reset();
            popup->OnClaimReply(std::dynamic_pointer_cast<QKS2CClaimRewards>(base),
                                base ? base->errorCode : -1);
        },
        false, kClaimTimeout);
    _processor->Process();
}

void RewardClaimPopup::OnClaimReply(const std::shared_ptr<QKS2CClaimRewards>& reply,
                                    int errorCode) {
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "OnClaimReply(): the claim of reward " + std::to_string(reward->id) +
                             " failed, code " + std::to_string(errorCode));
        NoticeController::Show("Notice", NetErrorCode::getDescription(errorCode));
        if (OnFailure() == FailureMode::Retry)
            onceFlag = false;
        else
            Close();
        return;
    }
    const std::vector<Item>* items = reply->ItemsOf(reward->id);
    if (!items || _claimed || !checks::MarkRewardPresented(reward->id)) {
        Close();
        return;
    }
    _claimed = true;
    Log::Info(kTag, std::string(node().name()) + ": reward " + std::to_string(reward->id) +
                        " granted " + std::to_string(items->size()) + " items; presented as \"" +
                        PresentReason() + "\"");
    OnClaimed();
    FakeHide(true);
    Handle<RewardClaimPopup> self(this);
    EffectManager::Instance().showRewardAnim(
        *items,
        [self] {
            if (RewardClaimPopup* popup = self.Get())
                popup->Close();
        },
        PresentReason());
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
    if (Action cb = std::exchange(_closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
