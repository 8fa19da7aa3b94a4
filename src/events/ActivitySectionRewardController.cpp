#include "events/ActivitySectionRewardController.h"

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
#include "model/GameUtil.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/ActivityMessages.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivitySectionRewardController";

}  // namespace

ActivitySectionRewardController* ActivitySectionRewardController::createAndPopup(
    const std::string& path, int32_t activityId, Callback callback) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<ActivitySectionRewardController>(
        Args{activityId, std::move(callback)});
}

void ActivitySectionRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rewardTransform = bind.Find("Reward");
    tapLabel = bind.Get<Text>("Tap");
    titleSprite = bind.Find("Title");
    effectLight = bind.Find("Light");
    BindClick(node().GetComponent<Button>(), this,
              &ActivitySectionRewardController::onClickCollect);
}

void ActivitySectionRewardController::Open(const Args& args) {
    UIPopupBase::Open(args);
    const std::optional<int32_t> id = ArgAt<int32_t>(args, 0);
    closeCallback = ArgAt<Callback>(args, 1).value_or(nullptr);
    if (!id) {
        Log::Error(kTag, "Open(): opened without its event");
        Close();
        return;
    }
    activityId = *id;
    if (Text* tap = tapLabel.Get())
        tap->text = LocaleManager::L("card_chest_tap1");
    AudioManager::Instance().playEffectSound("act_reward");
    layout();
}

void ActivitySectionRewardController::layout() {
    auto* event =
        ActivityManager::HasInstance()
            ? dynamic_cast<CollectActivity*>(ActivityManager::Instance().getActivity(activityId))
            : nullptr;
    const CollectItem* section = event ? event->getCurrentSectionItem() : nullptr;
    shownItems.clear();
    if (section)
        shownItems.push_back(section->item);
    if (event)
        if (std::optional<Item> boom = event->getRewardsBoomItem())
            shownItems.push_back(*boom);
    if (Node* parent = rewardTransform.Get())
        for (size_t i = 0; i < shownItems.size(); ++i)
            if (RewardItemBigController* item =
                    RewardItemBigController::createRewardItem(*parent, shownItems[i])) {
                item->disableClick();
                item->node().transform().position = {
                    shownItems.size() > 1 ? (i == 0 ? -1.3f : 1.3f) : 0.0f, 0, 1};
            }
    clickFlag = true;
}

bool ActivitySectionRewardController::eventExists() const {
    return ActivityManager::HasInstance() &&
           ActivityManager::Instance().getActivity(activityId) != nullptr;
}

void ActivitySectionRewardController::onClickCollect() {
    if (!clickFlag)
        return;
    claim();
}

void ActivitySectionRewardController::claim() {
    if (!eventExists()) {
        Close();
        return;
    }
    if (onceFlag)
        return;
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "claim(): no connection to claim with");
        return;
    }
    onceFlag = true;
    auto request = std::make_shared<QKC2SClaimActivityReward>();
    request->activityId = activityId;
    Handle<ActivitySectionRewardController> self(this);
    processor = NetRequestProcessor::Create(
        request,
        [self](const std::string&) {
            ActivitySectionRewardController* popup = self.Get();
            if (!popup || !popup->processor)
                return;
            popup->processor->Release();
            popup->processor.reset();
            NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
                if (ActivitySectionRewardController* open = self.Get())
                    open->onceFlag = false;
            });
        },
        "QKS2CClaimActivityReward",
        [self](const NetManager::S2CPtr& base) {
            ActivitySectionRewardController* popup = self.Get();
            // Only the first reply of the claim in flight counts.
            if (!popup || !popup->processor)
                return;
            popup->processor.reset();
            popup->onClaimReply(std::dynamic_pointer_cast<QKS2CClaimActivityReward>(base),
                                base ? base->errorCode : -1);
        },
        false, kClaimTimeout, spareLoading());
    processor->Process();
}

void ActivitySectionRewardController::onClaimReply(
    const std::shared_ptr<QKS2CClaimActivityReward>& reply, int errorCode) {
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag, "onClaimReply(): the claim of event " + std::to_string(activityId) +
                             " failed, code " + std::to_string(errorCode));
        const std::string text =
            reply ? reply->showErrorMsg() : NetErrorCode::getDescription(errorCode);
        Handle<ActivitySectionRewardController> self(this);
        NoticeController::Show("Notice", text, [self, reply] {
            if (ActivitySectionRewardController* popup = self.Get())
                popup->onClaimRefused(reply);
        });
        return;
    }
    onClaimGranted(reply);
}

void ActivitySectionRewardController::onClaimGranted(
    const std::shared_ptr<QKS2CClaimActivityReward>& reply) {
    ActivityBase* event = ActivityManager::Instance().getActivity(activityId);
    if (event && event->getActivityData()) {
        const ActivityData& before = *event->getActivityData();
        LogManager::logActivityCollect(before.collectCount, before.collectRewardIndex,
                                       event->getActivityName(), activityId, before.collectMax);
    }
    const std::string reason = event ? event->getActivityName() : std::string();
    AudioManager::Instance().playEffectSound("act_reward_close");
    ActivityManager::Instance().updateOneActivity(reply->activityData, true);
    std::vector<Item> items = reply->items.value_or(std::vector<Item>{});
    if (shownItems.size() > 1 && reply->boomItems && !reply->boomItems->empty() && !items.empty())
        items = {items.front(), reply->boomItems->front()};
    FakeHide(true);
    Handle<ActivitySectionRewardController> self(this);
    EffectManager::Instance().showRewardAnim(
        items,
        [self] {
            if (ActivitySectionRewardController* popup = self.Get())
                popup->Close();
        },
        reason, reply->cardPackRewards);
}

void ActivitySectionRewardController::onClaimRefused(
    const std::shared_ptr<QKS2CClaimActivityReward>& reply) {
    onceFlag = false;
    if (reply)
        ResyncAfterRefusedClaim(reply->activityData, reply->spins, reply->coins);
    EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
    isError = true;
    Close();
}

void ActivitySectionRewardController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

void ActivitySectionRewardController::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

void ActivitySectionRewardController::runCloseCallback() {
    if (_destroyed)
        return;
    _destroyed = true;
    _timers.Clear();
    if (processor)
        processor->Release();
    processor.reset();
    if (Callback cb = std::exchange(closeCallback, nullptr))
        cb(isError);
}

}  // namespace tolvaro
