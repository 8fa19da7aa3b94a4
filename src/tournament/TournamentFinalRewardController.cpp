/*
 * Shows the tournament's final reward and lets the player collect it, in one form for a ranked
 * place and another for the normal reward. The shared base takes the event id and completion from
 * the arguments, has the subclass fill the popup through refreshUI(), and unlocks the button only
 * if that worked. A tap sends the claim through the tournament, and the answer either plays the
 * reward animation or shows a notice. The event is looked up again by id at each step instead of
 * being held, since it may go while the popup is up. Both ways of going away meet in
 * runCloseCallback(), which reports once.
 */
#include "tournament/TournamentFinalRewardController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "net/messages/ActivityMessages.h"
#include "profile/HProfileManager.h"
#include "social/AvatarNameController.h"
#include "tournament/TournamentActivity.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/RewardItemBigController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "TournamentRankRewardPopup";

// Gives null when the manager is gone, the id is unknown or the activity is of another type, so
// callers have one test for all three.
TournamentActivity* Find(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

void TournamentRankRewardPopup::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rewardNode = bind.Find("Rewards");
    buttonLabel = bind.Get<Text>("CollectButton/Label");
    endTxtLabel = bind.Get<Text>("EndText");
    BindClick(bind.Get<Button>("CollectButton"), this, &TournamentRankRewardPopup::onClickCollect);
    if (Text* label = buttonLabel.Get())
        label->text = LocaleManager::L("common_collect");
    if (Text* label = endTxtLabel.Get())
        label->text = LocaleManager::L("event_tournament_end");
}

void TournamentRankRewardPopup::Open(const Args& args) {
    UIPopupBase::Open(args);
    // The completion is stored before the checks below, so a popup that closes at once for lack of
    // a reward still has it to run.
    closeCallback = ArgAt<Callback>(args, 1).value_or(nullptr);
    const std::optional<int32_t> id = ArgAt<int32_t>(args, 0);
    activityId = id.value_or(0);
    // The order matters: refreshUI() uses the found event without testing it, so Find() has to
    // succeed first.
    if (!id || !Find(activityId) || !refreshUI()) {
        Log::Error(kTag,
                   "Open(): event " + std::to_string(activityId) + " has no rank reward to show");
        Close();
        return;
    }
    clickFlag = true;
}

void TournamentRankRewardPopup::showItems(const std::vector<Item>& items, float scale) {
    shownItems = items;
    Node* parent = rewardNode.Get();
    if (!parent)
        return;
    for (const Item& item : items)
        if (RewardItemBigController* big =
                RewardItemBigController::createRewardItem(*parent, item)) {
            big->disableClick();
            big->node().transform().scale = {scale, scale, 1};
        }
}

bool TournamentRankRewardPopup::claimInFlight() const {
    const TournamentActivity* event = Find(activityId);
    return event && event->rankClaimInFlight();
}

// The tests run from cheapest to last resort: a popup that was not filled ignores taps, a vanished
// event closes it, a claim already sent blocks a second one, and a record already at status 2
// closes it without asking the server.
void TournamentRankRewardPopup::onClickCollect() {
    if (!clickFlag)
        return;
    TournamentActivity* event = Find(activityId);
    if (!event) {
        Close();
        return;
    }
    if (onceFlag)
        return;
    if (event->getActivityData() && event->getActivityData()->awardClaimStatus == 2) {
        Log::Info(kTag, "onClickCollect(): the rank reward of event " + std::to_string(activityId) +
                            " was paid meanwhile; the popup closes");
        Close();
        return;
    }
    // Raised before the request so that a second tap cannot send another claim. It comes down
    // again if claimRankReward() returns false, or when a notice about a failed claim is
    // dismissed; after a grant it stays up.
    onceFlag = true;
    Handle<TournamentRankRewardPopup> self(this);
    // The handle lets the answer outlive the popup. The false returned once the popup is gone
    // tells the tournament that nobody presented the grant here.
    if (!event->claimRankReward([self](const StateRequest::Result& result) {
            TournamentRankRewardPopup* popup = self.Get();
            return popup && popup->onClaimAnswer(result);
        }))
        onceFlag = false;
}

bool TournamentRankRewardPopup::onClaimAnswer(const StateRequest::Result& result) {
    Handle<TournamentRankRewardPopup> self(this);
    auto reply = result.As<QKS2CClaimActivityRankReward>();
    // Success needs a reply of the expected type as well. Without one the answer falls through to
    // the last notice, which leaves the popup open for another tap.
    if (result.Succeeded() && reply) {
        AudioManager::Instance().playEffectSound("act_reward_close");
        const TournamentActivity* event = Find(activityId);
        // The popup is hidden but kept until the reward animation ends, and its Close() then leads
        // to the completion. The event's name falls back to an empty string if the event has gone
        // by now.
        FakeHide(false);
        EffectManager::Instance().showRewardAnim(
            reply->items,
            [self] {
                if (TournamentRankRewardPopup* popup = self.Get())
                    popup->Close();
            },
            event ? event->getActivityName() : std::string(), reply->cardPackRewards, false);
        return true;
    }
    // A refusal is final for this popup: dismissing the notice marks the error and closes it,
    // whereas the other failures below only release the button.
    if (result.outcome == StateRequest::Outcome::Refused) {
        NoticeController::Show("Notice", result.Message(), [self] {
            if (TournamentRankRewardPopup* popup = self.Get()) {
                popup->onceFlag = false;
                popup->isError = true;
                popup->Close();
            }
        });
        return false;
    }
    NoticeController::Show("Notice", result.Message(), [self] {
        if (TournamentRankRewardPopup* open = self.Get())
            open->onceFlag = false;
    });
    return false;
}

void TournamentRankRewardPopup::DestroySelf() {
    UIPopupBase::DestroySelf();
    runCloseCallback();
}

void TournamentRankRewardPopup::OnDestroy() {
    runCloseCallback();
    UIPopupBase::OnDestroy();
}

// Reached from both DestroySelf() and OnDestroy(), so the flag lets the first one through and
// stops the other. The callback is moved out of the member before it runs, so nothing is left to
// call twice.
void TournamentRankRewardPopup::runCloseCallback() {
    if (_destroyed)
        return;
    _destroyed = true;
    if (Callback cb = std::exchange(closeCallback, nullptr))
        cb();
}

TournamentFinalRewardController* TournamentFinalRewardController::createAndPopup(
    const std::string& path, int32_t activityId, Callback callback) {
    if (path.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, path);
    // The argument order is a contract with Open(), which reads the id at 0 and the completion at
    // 1. With an empty path no popup is made and the callback is dropped uncalled.
    return UIManager::Instance().OpenPopup<TournamentFinalRewardController>(
        Args{activityId, std::move(callback)});
}

void TournamentFinalRewardController::Init(const Args& args) {
    TournamentRankRewardPopup::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    avatar = bind.Get<Image>("Avatar");
    rankLabel = bind.Get<Text>("RankLabel");
    topSprite = bind.Get<Image>("TopSprite");
    rankSprite = bind.Get<Image>("RankSprite");
    wonLabel = bind.Get<Text>("WonLabel");
    if (Text* label = wonLabel.Get())
        label->text = LocaleManager::L("event_tournament_won");
}

// Ranks count from zero, places from one: rank 0 is place 1 and takes the top-three art, rank 3 is
// place 4 and takes the general art. A missing record counts as rank -1, hence place 0 and a blank
// label if a reward is found at all. No reward for the rank returns false, and Open() closes the
// popup.
bool TournamentFinalRewardController::refreshUI() {
    TournamentActivity* event = Find(activityId);
    const auto& record = event->getActivityData();
    const int32_t rank = record ? record->activityRank : -1;
    const std::optional<std::vector<Item>> reward = event->rewardOfRank(rank);
    if (!reward)
        return false;
    const int32_t place = rank + 1;
    if (Text* label = rankLabel.Get())
        label->text = place > 0 ? std::to_string(place) : std::string();
    const bool top3 = place >= 1 && place <= 3;
    if (Image* top = topSprite.Get())
        top->sprite = event->getSpriteByName(top3 ? "title_top3" : "title_top10").value_or("");
    if (Image* plate = rankSprite.Get())
        plate->sprite =
            event
                ->getSpriteByName(top3 ? "final_reward" + std::to_string(place) + "_name_back"
                                       : "final_reward_name_back")
                .value_or("");
    if (Image* picture = avatar.Get())
        if (const HProfileManager& own = HProfileManager::Instance(); own.HasProfile()) {
            auto& shown = picture->node().AddComponent<AvatarNameController>();
            shown.avatarImage = picture;
            shown.Init(own.Profile().fbId, own.Profile().avatarId, own.Profile().name);
        }
    showItems(*reward, 1.0f);
    return true;
}

TournamentCommonFinalNormalController* TournamentCommonFinalNormalController::createAndPopup(
    int32_t activityId, Callback callback) {
    return UIManager::Instance().OpenPopup<TournamentCommonFinalNormalController>(
        Args{activityId, std::move(callback)});
}

void TournamentCommonFinalNormalController::Init(const Args& args) {
    TournamentRankRewardPopup::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleLabel = bind.Get<Text>("Title");
    contentLabel = bind.Get<Text>("Content");
    if (Text* label = titleLabel.Get())
        label->text = LocaleManager::L("common_congratulations");
    if (Text* label = contentLabel.Get())
        label->text = LocaleManager::L("event_tournament_prize");
}

// Returns true even without a reward, passing an empty list to the row, so that Open() keeps the
// popup and the player can still send the claim.
bool TournamentCommonFinalNormalController::refreshUI() {
    const std::optional<std::vector<Item>> reward = Find(activityId)->getTournamentNormalReward();
    if (!reward)
        Log::Warning(kTag, "refreshUI(): event " + std::to_string(activityId) +
                               " has no normal reward; the server's claim settles the place");
    showItems(reward.value_or(std::vector<Item>{}), 0.6f);
    return true;
}

}  // namespace tolvaro
