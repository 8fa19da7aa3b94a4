/*
 * Shows the reward of a collect event's current section and claims it on a tap. Opening notes
 * which section the event was in, and the layout places the section's item with an optional second
 * one. A tap sends the claim through the registry's section claims, which can outlive this popup,
 * so its callbacks hold a handle and check it. A grant plays the reward animation and then closes,
 * a refusal closes with an error, and any other failure lets the player tap again. The close
 * callback runs once, whichever way the popup is destroyed.
 */
#include "events/ActivitySectionRewardController.h"

#include <utility>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "events/CollectActivity.h"
#include "events/SectionRewardClaims.h"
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
    // Without a path nothing opens, and the callback is not called either.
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
    // Taken before the id is checked, so that closing early can still report to the opener.
    closeCallback = ArgAt<Callback>(args, 1).value_or(nullptr);
    if (!id) {
        Log::Error(kTag, "Open(): opened without its event");
        Close();
        return;
    }
    activityId = *id;
    if (const ActivityBase* event = ActivityManager::HasInstance()
                                        ? ActivityManager::Instance().getActivity(activityId)
                                        : nullptr)
        if (event->getActivityData())
            _section = event->getActivityData()->collectRewardIndex;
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
                // One item sits in the middle at x 0; with two, the first goes to -1.3 and the
                // second to 1.3.
                item->node().transform().position = {
                    shownItems.size() > 1 ? (i == 0 ? -1.3f : 1.3f) : 0.0f, 0, 1};
            }
    // Taps before this point are ignored by onClickCollect.
    clickFlag = true;
}

bool ActivitySectionRewardController::eventExists() const {
    return ActivityManager::HasInstance() &&
           ActivityManager::Instance().getActivity(activityId) != nullptr;
}

bool ActivitySectionRewardController::claimInFlight() const {
    return ActivityManager::HasInstance() &&
           ActivityManager::Instance().sectionClaims().inFlight(activityId);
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
    // One claim at a time: the flag stays up until the claim fails to start, is refused or ends
    // without a usable answer.
    if (onceFlag)
        return;
    const std::optional<ActivityData>& record =
        ActivityManager::Instance().getActivity(activityId)->getActivityData();
    // If the popup opened at section 3 and the record now says 4, section 3 is settled, and
    // claiming now would be for a section the popup does not show. Without a record or a noted
    // section the check is skipped.
    if (record && _section && record->collectRewardIndex != *_section) {
        Log::Info(kTag, "claim(): the section of event " + std::to_string(activityId) +
                            " was paid meanwhile; the popup closes");
        Close();
        return;
    }
    onceFlag = true;
    Handle<ActivitySectionRewardController> self(this);
    if (!ActivityManager::Instance().sectionClaims().claim(
            activityId, [self](const StateRequest::Result& result) {
                // False when the popup is gone, so the claims learn that nobody here showed the
                // grant.
                ActivitySectionRewardController* popup = self.Get();
                return popup && popup->onClaimAnswer(result);
            }))
        onceFlag = false;
}

// Returns true only when the grant is shown here; both failure paths show a notice and return
// false.
bool ActivitySectionRewardController::onClaimAnswer(const StateRequest::Result& result) {
    Handle<ActivitySectionRewardController> self(this);
    auto reply = result.As<QKS2CClaimActivityReward>();
    if (result.Succeeded() && reply) {
        onClaimGranted(reply);
        return true;
    }
    if (result.outcome == StateRequest::Outcome::Refused) {
        NoticeController::Show("Notice", result.Message(), [self] {
            if (ActivitySectionRewardController* popup = self.Get())
                popup->onClaimRefused();
        });
        return false;
    }
    // No refusal, but no usable reply either: the popup stays open and the notice's callback frees
    // the flag for another tap.
    NoticeController::Show("Notice", result.Message(), [self] {
        if (ActivitySectionRewardController* open = self.Get())
            open->onceFlag = false;
    });
    return false;
}

void ActivitySectionRewardController::onClaimGranted(
    const std::shared_ptr<QKS2CClaimActivityReward>& reply) {
    // The event may have left the registry while the claim was under way; the animation then gets
    // an empty reason.
    ActivityBase* event = ActivityManager::Instance().getActivity(activityId);
    const std::string reason = event ? event->getActivityName() : std::string();
    AudioManager::Instance().playEffectSound("act_reward_close");
    std::vector<Item> items = reply->items.value_or(std::vector<Item>{});
    // With a second item on show, the list built from the whole reply replaces the plain item
    // list.
    if (shownItems.size() > 1)
        items = SectionRewardClaims::GrantOf(*reply);
    // Hidden, not closed: the popup has to live until the animation's callback closes it, so the
    // opener's callback waits for the animation too.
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

void ActivitySectionRewardController::onClaimRefused() {
    onceFlag = false;
    EventManager::Instance().TriggerEvent(EventManager::Keys::SlotItemAnimEnd);
    // Set before Close, because the close callback passes this flag to the opener.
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
    // Reached from both DestroySelf and OnDestroy; the first call wins and the other returns here.
    if (_destroyed)
        return;
    _destroyed = true;
    _timers.Clear();
    // The member is emptied before the call, so the callback runs from a local copy and is not
    // held by the popup any longer.
    if (Callback cb = std::exchange(closeCallback, nullptr))
        cb(isError);
}

}  // namespace tolvaro
