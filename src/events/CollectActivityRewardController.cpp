#include "events/CollectActivityRewardController.h"

#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/ClaimRefusal.h"
#include "events/CollectActivity.h"
#include "events/RewardGrid.h"
#include "model/GameUtil.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/ActivityMessages.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CollectActivityRewardController";

CollectActivity* CollectOf(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<CollectActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

CollectActivityRewardController* CollectActivityRewardController::createAndPopup(
    int32_t activityId, const std::vector<Item>& items, Callback callback) {
    return UIManager::Instance().OpenPopup<CollectActivityRewardController>(
        Args{activityId, items, std::move(callback)});
}

void CollectActivityRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    tipsLabel = bind.Get<Text>("Title");
    rewardNode = bind.Find("RewardNode");
    collectButton = bind.Get<Button>("CollectButton");
    BindClick(collectButton, this, &CollectActivityRewardController::onClickCollect);
}

void CollectActivityRewardController::Open(const Args& args) {
    popupAnimFlag = false;
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    itemList = ArgAt<std::vector<Item>>(args, 1).value_or(std::vector<Item>{});
    closeCallback = ArgAt<Callback>(args, 2).value_or(nullptr);
    UIPopupBase::Open(args);
    Handle<CollectActivityRewardController> self(this);
    _voyageOver =
        EventManager::Instance().AddListener(EventManager::Keys::VoyageOver, [self](IEventParam*) {
            if (self)
                self->Close();
        });
    if (Text* title = tipsLabel.Get()) {
        title->text = LocaleManager::L("event_collect_rewards");
        UIUtil::popupAnim(title->node());
    }
    layoutItems();
    _clickTimer = Timer::Delay(kClickDelaySeconds, [self] {
        if (self)
            self->clickFlag = true;
    });
    Log::Info(kTag, "Open(): event " + std::to_string(_activityId) + " shows " +
                        std::to_string(itemList.size()) + " section rewards");
}

void CollectActivityRewardController::layoutItems() {
    Node* parent = rewardNode.Get();
    if (!parent)
        return;
    const RewardGrid grid = RewardGrid::For(static_cast<int>(itemList.size()));
    for (size_t i = 0; i < itemList.size() && i < grid.positions.size(); ++i) {
        RewardItemBigController* item =
            RewardItemBigController::createRewardItem(*parent, itemList[i]);
        if (!item)
            continue;
        item->disableClick();
        item->showEffectLightAnim();
        Node& n = item->node();
        n.transform().position = grid.positions[i];
        const float end = itemList[i].itemType == ItemType::Box ? 0.9f * grid.scale : grid.scale;
        n.transform().scale = {end, end, 1};
    }
}

void CollectActivityRewardController::onClickCollect() {
    if (!clickFlag || onceFlag)
        return;
    claim();
}

void CollectActivityRewardController::claim() {
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "claim(): no connection to claim with");
        return;
    }
    onceFlag = true;
    auto request = std::make_shared<QKC2SClaimCollectActivityReward>();
    request->activityId = _activityId;
    Handle<CollectActivityRewardController> self(this);
    processor = NetRequestProcessor::Create(
        request,
        [self](const std::string&) {
            CollectActivityRewardController* popup = self.Get();
            if (!popup || !popup->processor)
                return;
            popup->processor.reset();
            NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
                if (CollectActivityRewardController* open = self.Get())
                    open->onceFlag = false;
            });
        },
        "QKS2CClaimCollectActivityReward",
        [self](const NetManager::S2CPtr& base) {
            CollectActivityRewardController* popup = self.Get();
            // Only the first reply of the claim in flight counts.
            if (!popup || !popup->processor)
                return;
            popup->processor.reset();
            popup->onClaimReply(std::dynamic_pointer_cast<QKS2CClaimCollectActivityReward>(base),
                                base ? base->errorCode : -1);
        },
        false, kClaimTimeout);
    processor->Process();
}

void CollectActivityRewardController::onClaimReply(
    const std::shared_ptr<QKS2CClaimCollectActivityReward>& reply, int errorCode) {
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "onClaimReply(): the claim of event " + std::to_string(_activityId) +
                             " failed, code " + std::to_string(errorCode));
        const std::string text =
            reply ? reply->showErrorMsg() : NetErrorCode::getDescription(errorCode);
        Handle<CollectActivityRewardController> self(this);
        NoticeController::Show("Notice", text, [self, reply] {
            if (CollectActivityRewardController* popup = self.Get())
                popup->onClaimRefused(reply);
        });
        return;
    }
    if (CollectActivity* event = CollectOf(_activityId))
        event->logActivityCollect();
    AudioManager::Instance().playEffectSound("act_reward_close");
    ActivityManager::Instance().updateOneActivity(reply->activityData, true);
    const std::vector<Item> items =
        GameUtil::mergeItems({}, reply->items.value_or(std::vector<Item>{}));
    Log::Info(kTag, "onClaimReply(): event " + std::to_string(_activityId) + " granted " +
                        std::to_string(items.size()) + " rewards");
    FakeHide(true);
    const CollectActivity* event = CollectOf(_activityId);
    // A voyage ticket takes the player on the voyage; the popup stays hidden until it is over.
    const bool voyage = ActivityManager::Instance().grantsVoyageTreasure(items) &&
                        ActivityManager::services().enterVoyage;
    Handle<CollectActivityRewardController> self(this);
    EffectManager::Instance().showRewardAnim(
        items,
        [self, voyage] {
            CollectActivityRewardController* popup = self.Get();
            if (popup && voyage)
                ActivityManager::services().enterVoyage();
            else if (popup)
                popup->Close();
        },
        event ? event->getActivityName() : std::string(), reply->cardPackRewards);
}

void CollectActivityRewardController::onClaimRefused(
    const std::shared_ptr<QKS2CClaimCollectActivityReward>& reply) {
    onceFlag = false;
    if (reply)
        ResyncAfterRefusedClaim(reply->activityData, reply->spins, reply->coins);
    EventManager& bus = EventManager::Instance();
    bus.TriggerEvent(EventManager::Keys::CollectActivityRefresh);
    bus.TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
    isError = true;
    Close();
}

void CollectActivityRewardController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

void CollectActivityRewardController::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

void CollectActivityRewardController::runCloseCallback() {
    if (_destroyed)
        return;
    _destroyed = true;
    _voyageOver.Disconnect();
    if (processor)
        processor->Release();
    processor.reset();
    if (EventManager::HasInstance())
        EventManager::Instance().TriggerEvent(EventManager::Keys::CollectActivityRefresh);
    if (Callback cb = std::exchange(closeCallback, nullptr))
        cb(isError);
}

}  // namespace tolvaro
