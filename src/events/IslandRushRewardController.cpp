#include "events/IslandRushRewardController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/IslandRushActivity.h"
#include "events/IslandRushIntroduceController.h"
#include "events/RewardGrid.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandRushRewardController";

std::string NameOf(int32_t id) {
    const ActivityBase* event =
        ActivityManager::HasInstance() ? ActivityManager::Instance().getActivity(id) : nullptr;
    return event ? event->getActivityName() : std::string();
}

}  // namespace

IslandRushRewardController* IslandRushRewardController::createAndPopup(
    const std::vector<Item>& items, std::function<void()> callback, int32_t activityId,
    IslandRushIntroduceController* introduce) {
    return UIManager::Instance().OpenPopup<IslandRushRewardController>(Args{
        items, std::move(callback), activityId, Handle<IslandRushIntroduceController>(introduce)});
}

void IslandRushRewardController::Init(const Args& args) {
    UIPopupBase::Init(args);
    if (Node* n = node().Find("CollectButton"))
        BindClick(n->GetComponent<Button>(), this, &IslandRushRewardController::onClickCollect);
}

void IslandRushRewardController::Open(const Args& args) {
    popupAnimFlag = false;
    itemList = ArgAt<std::vector<Item>>(args, 0).value_or(std::vector<Item>{});
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    _activityId = ArgAt<int32_t>(args, 2).value_or(0);
    _introduce = ArgAt<Handle<IslandRushIntroduceController>>(args, 3).value_or(
        Handle<IslandRushIntroduceController>());
    UIPopupBase::Open(args);
    if (Node* n = node().Find("Title"))
        if (auto* t = n->GetComponent<Text>()) {
            t->text = LocaleManager::L("event_collect_rewards");
            UIUtil::popupAnim(*n);
        }
    if (Node* parent = node().Find("RewardNode")) {
        const RewardGrid grid = RewardGrid::For(static_cast<int>(itemList.size()));
        for (size_t i = 0; i < itemList.size() && i < grid.positions.size(); ++i)
            if (RewardItemBigController* item =
                    RewardItemBigController::createRewardItem(*parent, itemList[i])) {
                item->disableClick();
                item->node().transform().position = grid.positions[i];
                item->node().transform().scale = {grid.scale, grid.scale, 1};
            }
    }
    Handle<IslandRushRewardController> self(this);
    _clickTimer = Timer::Delay(kClickDelaySeconds, [self] {
        if (self)
            self->clickFlag = true;
    });
}

void IslandRushRewardController::onClickCollect() {
    if (!clickFlag || _onceFlag)
        return;
    claim();
}

void IslandRushRewardController::claim() {
    if (!NetManager::HasInstance()) {
        Log::Error(kTag, "claim(): no connection to claim with");
        return;
    }
    _onceFlag = true;
    auto request = std::make_shared<QKC2SClaimIslandRushReward>();
    request->activityId = _activityId;
    Handle<IslandRushRewardController> self(this);
    _processor = NetRequestProcessor::Create(
        request,
        [self](const std::string&) {
            IslandRushRewardController* popup = self.Get();
            if (!popup || !popup->_processor)
                return;
            popup->_processor->Release();
            popup->_processor.reset();
            // The notice's button sends the claim again; a second press finds it in flight.
            NoticeController::Show("Notice", NetErrorCode::getDescription(-200), [self] {
                IslandRushRewardController* open = self.Get();
                if (!open || open->claimInFlight())
                    return;
                open->_onceFlag = false;
                open->claim();
            });
        },
        "QKS2CClaimIslandRushReward",
        [self](const NetManager::S2CPtr& base) {
            IslandRushRewardController* popup = self.Get();
            if (!popup || !popup->_processor)
                return;
            popup->_processor.reset();
            popup->onClaimReply(std::dynamic_pointer_cast<QKS2CClaimIslandRushReward>(base),
                                base ? base->errorCode : -1);
        },
        false, kClaimTimeout);
    _processor->Process();
}

void IslandRushRewardController::onClaimReply(
    const std::shared_ptr<QKS2CClaimIslandRushReward>& reply, int errorCode) {
    if (!reply || !reply->Succeed()) {
        const std::string text =
            reply ? reply->showErrorMsg() : NetErrorCode::getDescription(errorCode);
        if (reply) {
            HProfileManager& pm = HProfileManager::Instance();
            if (reply->spins && *reply->spins > 0 && *reply->spins != pm.Spins())
                pm.RefreshSpins(*reply->spins, false);
            if (reply->coins && *reply->coins > 0 && *reply->coins != pm.Coins())
                pm.SetCoins(*reply->coins);
        }
        LogManager::logError("ActivityError_" + NameOf(_activityId),
                             "quit : " + std::to_string(errorCode));
        Handle<IslandRushRewardController> self(this);
        NoticeController::Show("Notice", text, [self] {
            IslandRushRewardController* popup = self.Get();
            if (!popup)
                return;
            popup->closeCallback = nullptr;
            if (IslandRushIntroduceController* intro = popup->_introduce.Get())
                intro->dropCallbackAndClose();
            popup->Close();
        });
        return;
    }
    ActivityManager::Instance().updateOneActivity(reply->activityData, true);
    IslandRushActivity::updateActivityConfig(reply->activityConfig ? &*reply->activityConfig
                                                                   : nullptr);
    const std::vector<Item> items = reply->items.value_or(std::vector<Item>{});
    Log::Info(kTag, "onClaimReply(): event " + std::to_string(_activityId) + " granted " +
                        std::to_string(items.size()) + " rewards");
    FakeHide(true);
    Handle<IslandRushRewardController> self(this);
    EffectManager::Instance().showRewardAnim(
        items,
        [self] {
            if (IslandRushRewardController* popup = self.Get())
                popup->Close();
        },
        NameOf(_activityId), reply->cardPackRewards);
}

void IslandRushRewardController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

void IslandRushRewardController::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

void IslandRushRewardController::runCloseCallback() {
    if (_destroyed)
        return;
    _destroyed = true;
    if (_processor)
        _processor->Release();
    _processor.reset();
    if (std::function<void()> cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
