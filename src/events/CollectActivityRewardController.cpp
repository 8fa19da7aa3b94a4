/*
 * Shows the rewards of the completed sections and turns a tap into their claim. Open() notes the
 * record's section; a tap goes through claim() to the shared section claims, whose answer
 * onClaimAnswer() sorts into a grant, a refusal or another try. Two flags guard the button:
 * clickFlag opens it after a delay and onceFlag shuts it while a claim is under way. DestroySelf()
 * and OnDestroy() both end in runCloseCallback(), which hands isError to the opener.
 */
#include "events/CollectActivityRewardController.h"

#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/CollectActivity.h"
#include "events/RewardGrid.h"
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
    // Remembered so that claim() can tell whether the sections were paid since. Without an event
    // or its record it stays empty, and claim() then sends without comparing.
    if (const CollectActivity* event = CollectOf(_activityId))
        if (event->getActivityData())
            _section = event->getActivityData()->collectRewardIndex;
    UIPopupBase::Open(args);
    Handle<CollectActivityRewardController> self(this);
    // This is how the popup goes after a voyage: presentGrant() hides it without closing it, and
    // the end of the voyage closes it here.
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
    // Until this fires onClickCollect() drops taps, so the rewards are up for a second before they
    // can be collected.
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
    // Stops at the shorter of the two lists, so items beyond the grid's places are not drawn.
    for (size_t i = 0; i < itemList.size() && i < grid.positions.size(); ++i) {
        RewardItemBigController* item =
            RewardItemBigController::createRewardItem(*parent, itemList[i]);
        if (!item)
            continue;
        item->disableClick();
        item->showEffectLightAnim();
        Node& n = item->node();
        n.transform().position = grid.positions[i];
        // Chests are drawn at nine tenths of the grid's scale: 0.8 gives 0.72.
        const float end = itemList[i].itemType == ItemType::Box ? 0.9f * grid.scale : grid.scale;
        n.transform().scale = {end, end, 1};
    }
}

bool CollectActivityRewardController::claimInFlight() const {
    return ActivityManager::HasInstance() &&
           ActivityManager::Instance().sectionClaims().completedInFlight(_activityId);
}

void CollectActivityRewardController::onClickCollect() {
    if (!clickFlag || onceFlag)
        return;
    claim();
}

void CollectActivityRewardController::claim() {
    // A record that moved on while the popup was open means the sections shown are paid: opened at
    // section 2 and now at 4, the popup closes and claims nothing.
    const CollectActivity* event = CollectOf(_activityId);
    if (event && event->getActivityData() && _section &&
        event->getActivityData()->collectRewardIndex != *_section) {
        Log::Info(kTag, "claim(): the sections of event " + std::to_string(_activityId) +
                            " were paid meanwhile; the popup closes");
        Close();
        return;
    }
    // The flag goes up before the call, so a second tap is dropped. When claimCompleted() returns
    // false it comes down again, or the button would stay dead.
    onceFlag = true;
    Handle<CollectActivityRewardController> self(this);
    if (!ActivityManager::Instance().sectionClaims().claimCompleted(
            _activityId, [self](const StateRequest::Result& result) {
                // False from a popup that is gone tells the claims that the goods were not
                // presented here.
                CollectActivityRewardController* popup = self.Get();
                return popup && popup->onClaimAnswer(result);
            }))
        onceFlag = false;
}

// A grant needs both success and a reply of the expected type; a success without one falls through
// to the last notice. After either notice onceFlag stays set until the notice's callback runs, so
// taps meanwhile send nothing.
bool CollectActivityRewardController::onClaimAnswer(const StateRequest::Result& result) {
    Handle<CollectActivityRewardController> self(this);
    auto reply = result.As<QKS2CClaimCollectActivityReward>();
    if (result.Succeeded() && reply) {
        presentGrant(*reply);
        return true;
    }
    if (result.outcome == StateRequest::Outcome::Refused) {
        NoticeController::Show("Notice", result.Message(), [self] {
            if (CollectActivityRewardController* popup = self.Get())
                popup->onClaimRefused();
        });
        return false;
    }
    NoticeController::Show("Notice", result.Message(), [self] {
        if (CollectActivityRewardController* open = self.Get())
            open->onceFlag = false;
    });
    return false;
}

void CollectActivityRewardController::presentGrant(const QKS2CClaimCollectActivityReward& reply) {
    AudioManager::Instance().playEffectSound("act_reward_close");
    const std::vector<Item> items = SectionRewardClaims::GrantOf(reply);
    Log::Info(kTag, "onClaimAnswer(): event " + std::to_string(_activityId) + " granted " +
                        std::to_string(items.size()) + " rewards");
    FakeHide(true);
    const CollectActivity* event = CollectOf(_activityId);
    // A voyage ticket takes the player on the voyage; the popup stays hidden until it is over.
    const bool voyage = ActivityManager::Instance().grantsVoyageTreasure(items) &&
                        ActivityManager::services().enterVoyage;
    Handle<CollectActivityRewardController> self(this);
    // With a voyage the animation's end starts it and leaves the popup hidden; without a ticket or
    // a voyage handler it closes the popup.
    EffectManager::Instance().showRewardAnim(
        items,
        [self, voyage] {
            CollectActivityRewardController* popup = self.Get();
            if (popup && voyage)
                ActivityManager::services().enterVoyage();
            else if (popup)
                popup->Close();
        },
        event ? event->getActivityName() : std::string(), reply.cardPackRewards);
}

void CollectActivityRewardController::onClaimRefused() {
    onceFlag = false;
    EventManager& bus = EventManager::Instance();
    bus.TriggerEvent(EventManager::Keys::CollectActivityRefresh);
    bus.TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
    // Set before Close(), because the close leads to the callback that passes it on.
    isError = true;
    Close();
}

void CollectActivityRewardController::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

// Second way to the callback, for a popup that goes without DestroySelf(); whichever comes first
// does the work.
void CollectActivityRewardController::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

void CollectActivityRewardController::runCloseCallback() {
    if (_destroyed)
        return;
    // Marked first, so that a listener or callback that destroys the popup cannot run this twice.
    // The callback is moved out of the member before the call, so it stays alive should the popup
    // go meanwhile.
    _destroyed = true;
    _voyageOver.Disconnect();
    if (EventManager::HasInstance())
        EventManager::Instance().TriggerEvent(EventManager::Keys::CollectActivityRefresh);
    if (Callback cb = std::exchange(closeCallback, nullptr))
        cb(isError);
}

}  // namespace tolvaro
