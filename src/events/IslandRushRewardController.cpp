/*
 * Shows the rewards of one island, sends the claim for them and returns to the introduction
 * through closeCallback. A tap goes through onClickCollect to claim, and the event's answer
 * arrives in onClaimAnswer: a grant plays the reward effect, a refusal closes both popups, and
 * other failures offer a retry from the notice. clickFlag opens the button after a short delay,
 * _onceFlag keeps it shut while a claim is out, and _destroyed limits the close callback to one
 * run. Callbacks hold Handles, since a popup may be gone before its answer comes.
 */
#include "events/IslandRushRewardController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/IslandRushActivity.h"
#include "events/IslandRushIntroduceController.h"
#include "events/RewardGrid.h"
#include "net/messages/ActivityMessages.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "IslandRushRewardController";

IslandRushActivity* EventOf(int32_t id) {
    return ActivityManager::HasInstance()
               ? dynamic_cast<IslandRushActivity*>(ActivityManager::Instance().getActivity(id))
               : nullptr;
}

// Needs no cast, as the name belongs to the base class. It is empty when the event has gone by the
// time the reward effect starts.
std::string NameOf(int32_t id) {
    const ActivityBase* event =
        ActivityManager::HasInstance() ? ActivityManager::Instance().getActivity(id) : nullptr;
    return event ? event->getActivityName() : std::string();
}

}  // namespace

IslandRushRewardController* IslandRushRewardController::createAndPopup(
    const std::vector<Item>& items, std::function<void()> callback, int32_t activityId,
    IslandRushIntroduceController* introduce) {
    // Open reads these by index, so the order here and there must match. The raw pointer becomes a
    // Handle because this popup may outlive the introduction.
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
    // Remembers the record the popup was opened for; claim() compares against it before sending.
    if (const IslandRushActivity* event = EventOf(_activityId))
        _rewardIslandId = event->getRewardIslandId();
    UIPopupBase::Open(args);
    if (Node* n = node().Find("Title"))
        if (auto* t = n->GetComponent<Text>()) {
            t->text = LocaleManager::L("event_collect_rewards");
            UIUtil::popupAnim(*n);
        }
    if (Node* parent = node().Find("RewardNode")) {
        const RewardGrid grid = RewardGrid::For(static_cast<int>(itemList.size()));
        // Stops at the shorter of the two lists, so items beyond the grid's positions are not
        // drawn.
        for (size_t i = 0; i < itemList.size() && i < grid.positions.size(); ++i)
            if (RewardItemBigController* item =
                    RewardItemBigController::createRewardItem(*parent, itemList[i])) {
                item->disableClick();
                item->node().transform().position = grid.positions[i];
                item->node().transform().scale = {grid.scale, grid.scale, 1};
            }
    }
    Handle<IslandRushRewardController> self(this);
    // onClickCollect ignores taps until this 1.0 s delay has passed.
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

// Asks the event because _onceFlag cannot tell: it stays set after a failed answer until the
// notice's button is tapped.
bool IslandRushRewardController::claimInFlight() const {
    const IslandRushActivity* event = EventOf(_activityId);
    return event && event->claimInFlight();
}

void IslandRushRewardController::claim() {
    IslandRushActivity* event = EventOf(_activityId);
    if (!event) {
        Close();
        return;
    }
    // If the popup opened at settled island 3 and a late reply has moved the event to 5, a claim
    // now would be for a different island than the one shown. Closing runs closeCallback, and the
    // introduction reopens on the new record.
    if (event->getRewardIslandId() != _rewardIslandId) {
        Log::Info(kTag, "claim(): the island of event " + std::to_string(_activityId) +
                            " was paid meanwhile; the popup closes");
        Close();
        return;
    }
    _onceFlag = true;
    Handle<IslandRushRewardController> self(this);
    // A false return frees the button, so the next tap can try again.
    if (!event->claimReward([self](const StateRequest::Result& result) {
            IslandRushRewardController* popup = self.Get();
            // With the popup gone this answers false, meaning that the grant was not presented
            // here.
            return popup && popup->onClaimAnswer(result);
        }))
        _onceFlag = false;
}

bool IslandRushRewardController::onClaimAnswer(const StateRequest::Result& result) {
    Handle<IslandRushRewardController> self(this);
    auto reply = result.As<QKS2CClaimIslandRushReward>();
    // Both are required: a success without a readable reply falls through to the retry notice. A
    // reply without items counts as an empty grant and still goes through the effect to Close.
    if (result.Succeeded() && reply) {
        const std::vector<Item> items = reply->items.value_or(std::vector<Item>{});
        Log::Info(kTag, "onClaimAnswer(): event " + std::to_string(_activityId) + " granted " +
                            std::to_string(items.size()) + " rewards");
        // The popup stays alive but hidden while the effect plays. Closing it only at the end
        // brings the introduction back after the goods have been shown.
        FakeHide(true);
        EffectManager::Instance().showRewardAnim(
            items,
            [self] {
                if (IslandRushRewardController* popup = self.Get())
                    popup->Close();
            },
            NameOf(_activityId), reply->cardPackRewards);
        return true;
    }
    if (result.outcome == StateRequest::Outcome::Refused) {
        NoticeController::Show("Notice", result.Message(), [self] {
            IslandRushRewardController* popup = self.Get();
            if (!popup)
                return;
            // Dropped before Close(), which would otherwise run it and reopen the introduction
            // that is being closed here.
            popup->closeCallback = nullptr;
            if (IslandRushIntroduceController* intro = popup->_introduce.Get())
                intro->dropCallbackAndClose();
            popup->Close();
        });
        return false;
    }
    // The notice's button taps again: a claim that may still be answered is not sent twice.
    NoticeController::Show("Notice", result.Message(), [self] {
        IslandRushRewardController* open = self.Get();
        if (!open || open->claimInFlight())
            return;
        // The flag has been up since the failed claim, so the collect button could not send a
        // second one beside the notice; claim() raises it again.
        open->_onceFlag = false;
        open->claim();
    });
    return false;
}

// Leads to the same one-time callback as OnDestroy, whichever of the two comes first.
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
    // Set before the call, because the callback reopens the introduction and must not run twice.
    // After a refusal closeCallback is empty and nothing runs.
    _destroyed = true;
    if (std::function<void()> cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
