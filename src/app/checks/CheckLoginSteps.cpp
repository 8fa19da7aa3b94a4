/*
 * Supplies the after-login queue: an ordered list of steps that show waiting rewards, offers and
 * guides one at a time. Each step receives a continuation, next, and either calls it at once when
 * it has nothing to show, hands it on to be called later, or stops the queue. The first step
 * fetches the pending rewards and files them into the members that later steps empty, so it has to
 * stay ahead of them. Steps that stop the queue run OnLoginQueueEnd themselves, because stopping
 * discards the queue's own end handler.
 */
#include <string_view>
#include <utility>

#include "app/checks/CheckManager.h"
#include "app/checks/CheckPopup.h"
#include "app/checks/VoyageSteps.h"
#include "battlepass/BattlePassActivity.h"
#include "cards/CardManager.h"
#include "cards/QKCardForChestIntroduceController.h"
#include "core/CallOnce.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/Config.h"
#include "data/ConfigManager.h"
#include "data/IslandPreDownloadManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "events/CouponActivity.h"
#include "hud/TopUIController.h"
#include "island/IslandMessageChecks.h"
#include "island/PlayerIslandManager.h"
#include "net/NetManager.h"
#include "net/messages/DailyMessages.h"
#include "pets/QKPetUnlockController.h"
#include "profile/HProfileManager.h"
#include "rewards/QKBeginnerRewardController.h"
#include "rewards/QKCompensateController.h"
#include "rewards/QKDailyBonusController.h"
#include "rewards/QKMigrationController.h"
#include "rewards/QKSystemRewardController.h"
#include "rewards/QKWelcomeBackController.h"
#include "slot/SlotManager.h"
#include "social/QKBindRewardController.h"
#include "social/QKNewJoinController.h"
#include "social/SocialRewardManager.h"
#include "store/MultiTiersPackActivity.h"
#include "store/OfferChecks.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CheckManager";
// How long the daily bonus request may take before the queue goes on without it.
constexpr double kDailyBonusTimeout = 5.0;
constexpr int32_t kPetUnlockIsland = 4;

// A popup that could not open has not called back: the queue goes on without it (a popup
// that closed itself while opening has, and the guarded continuation ignores the second call).
template <class Popup>
void OpenedOr(Popup* popup, const CheckManager::Action& next) {
    if (!popup)
        next();
}

// Empties the slot while reading it, so a step that runs again does not show the same reward
// twice. A plain move would leave the optional engaged with a moved-from reward, and the next
// check would still find one.
std::optional<Reward> Take(std::optional<Reward>& held) {
    return std::exchange(held, std::nullopt);
}

}  // namespace

// The order of the list is the order the player sees. A new step must see to it that next is
// called on every path, or stop the queue; a path that does neither leaves the queue running with
// nothing to move it on.
std::vector<CheckManager::NamedStep> CheckManager::LoginSteps() {
    return {
        {"pendingRewards", [this](Action next) { checkGetRewards(std::move(next)); }},
        {"updateReward",
         [this](Action next) { showRewardPopup(Take(updateReward), std::move(next)); }},
        {"compensateReward",
         [this](Action next) {
             auto reward = Take(compensateReward);
             if (!reward)
                 return next();
             // The popup and OpenedOr each get a copy of next. Copies of a queue continuation
             // share one flag, so whichever comes first moves the queue and the other does
             // nothing.
             OpenedOr(QKCompensateController::createAndPopup(*reward, next), next);
         }},
        {"migrationReward", [this](Action next) { checkMigrationReward(std::move(next)); }},
        {"beginnerReward",
         [this](Action next) {
             auto reward = Take(beginnerReward);
             if (!reward)
                 return next();
             OpenedOr(QKBeginnerRewardController::createAndPopup(*reward, next), next);
         }},
        {"bindReward",
         [this](Action next) {
             auto reward = Take(bindFBReward);
             if (!reward)
                 return next();
             // The lambda borrows the local reward by reference, so it has to run before this step
             // returns. Only the continuation may be kept for later.
             OpenOrGoOn(std::move(next), [&reward](Action then) {
                 return QKBindRewardController::createAndPopup(*reward, std::move(then), false);
             });
         }},
        {"friendJoined", [this](Action next) { checkFriendJoined(std::move(next)); }},
        {"likeUsReward",
         [this](Action next) { showRewardPopup(Take(likeUsReward), std::move(next)); }},
        {"welcomeBackReward",
         [this](Action next) {
             auto reward = Take(welcomeBackReward);
             if (!reward)
                 return next();
             OpenedOr(QKWelcomeBackController::createAndPopup(*reward, next), next);
         }},
        {"systemRewards", [this](Action next) { checkSystemRewards(std::move(next)); }},
        {"cardPacks",
         [this](Action next) {
             if (cardPackCompleteRewardList.empty())
                 return next();
             // The list is emptied before the popups start, so running the step again cannot show
             // the same packs. All completed packs go out in one call, and next follows once for
             // the whole batch.
             auto packs = std::exchange(cardPackCompleteRewardList, {});
             CardManager::Instance().ShowCardPackRewards(packs, std::move(next));
         }},
        {"eventRewards",
         [](Action next) { ActivityManager::Instance().checkSectionRewards(std::move(next)); }},
        {"tournamentFinalReward",
         [](Action next) { ActivityManager::Instance().checkFinalReward(std::move(next)); }},
        {"battlePassSafeBox",
         [](Action next) {
             if (BattlePassActivity* pass = BattlePassActivity::getSafeBoxRewardActivity())
                 pass->showSafeBoxReward(std::move(next));
             else
                 next();
         }},
        {"dailyBonus", [this](Action next) { checkDailyBonus(std::move(next)); }},
        {"coupon", [](Action next) { CouponActivity::checkCoupon(std::move(next)); }},
        {"islandMessages", [](Action next) { CheckIslandMessages(std::move(next)); }},
        {"petDefense", [](Action next) { CheckPetDefenseResult(0, std::move(next)); }},
        {"firstPurchase",
         [](Action next) {
             // Here next is copied, not moved, because a false result leaves it to this step to go
             // on.
             if (!CheckFirstPurchaseOffer(next))
                 next();
         }},
        {"specialOffers", [](Action next) { CheckSpecialOffers(std::move(next)); }},
        {"multiTierPacks",
         [](Action next) { MultiTiersPackActivity::checkMultiTierPacks(std::move(next)); }},
        {"achievementPack", [](Action next) { CheckAchievementPack(std::move(next)); }},
        {"fanpageReward", [this](Action next) { checkFanpageReward(std::move(next)); }},
        {"randomBuilding",
         [this](Action next) {
             // A true result means the queue has been stopped and its end already run, so next is
             // left uncalled.
             if (!checkRandomBuilding())
                 next();
         }},
        {"voyage",
         [this](Action next) {
             std::weak_ptr<bool> alive = _alive;
             // With dropRest the steps still waiting, petUnlock and cardForChest, are cleared, but
             // the queue is not stopped. Its generation stays the same, so next is still valid,
             // finds no steps left and ends the queue through onEmpty. That way OnLoginQueueEnd
             // runs without being called here.
             CheckVoyageArchive([alive, next](bool dropRest) {
                 if (dropRest && !alive.expired())
                     Instance().Of(Queue::Login).steps.clear();
                 next();
             });
         }},
        {"petUnlock", [this](Action next) { checkPetUnlock(Queue::Login, std::move(next)); }},
        {"cardForChest",
         [this](Action next) {
             if (!cardForChestUnlockDue())
                 return next();
             // The introduction ends the after-login checks.
             Stop(Queue::Login);
             // Stop has discarded onEmpty, so the end is run by hand. The popup gets an empty
             // callback because no queue is left to continue.
             OnLoginQueueEnd();
             OpenPopupOrGoOn<QKCardForChestIntroduceController>([] {});
         }},
    };
}

// Common end of the login checks, reached through onEmpty when the steps run out, or called
// directly by a step that stops the queue. Both ways must lead here, or the caller of
// showAfterLoginPop would not hear back.
void CheckManager::OnLoginQueueEnd() {
    // The callback is taken out and the member cleared before the call, so it runs once, and a
    // callback that starts the login checks again can store a new one without it being wiped
    // afterwards.
    if (Action end = std::move(loginCheckEnd)) {
        loginCheckEnd = nullptr;
        end();
    }
    ActivityManager::Instance().itemJoinActivity(true);
    IslandPreDownloadManager::Instance().CheckAfterLogin();
}

// Shared by the update, like-us, fan-page and same-application migration rewards. Without a reward
// it goes on at once, so callers can pass an empty slot straight in.
void CheckManager::showRewardPopup(const std::optional<Reward>& reward, Action next) {
    if (!reward)
        return next();
    OpenedOr(QKSystemRewardController::createAndPopup(*reward, next), next);
}

// A migration reward names the application the player is asked to move to; one for this very
// application is an ordinary system reward.
void CheckManager::checkMigrationReward(Action next) {
    // The reward leaves its slot before it is checked, so one without data or without a
    // packageName is dropped and the queue goes on. The contains test has to come before at, which
    // needs the key to exist.
    auto reward = Take(migrationReward);
    if (!reward || !reward->data || reward->data->empty() || !reward->data->contains("packageName"))
        return next();
    const json::value& package = reward->data->at("packageName");
    if (package.is_string() && std::string_view(package.as_string()) == Config::packageName) {
        showRewardPopup(reward, std::move(next));
        return;
    }
    OpenedOr(QKMigrationController::createAndPopup(*reward, next), next);
}

// One popup per reward that friends who joined earned, this same step again until none is left.
// The queue holds at most kMaxRepeats of them (the rest stay with the server for next time).
void CheckManager::checkFriendJoined(Action next) {
    if (newFriendJoinRewardQueue.empty())
        return next();
    // The reward is taken off the queue before its popup opens. If the popup cannot open, the step
    // goes on to the next reward instead of trying the same one again.
    Reward reward = std::move(newFriendJoinRewardQueue.front());
    newFriendJoinRewardQueue.pop_front();
    std::weak_ptr<bool> alive = _alive;
    // With two rewards waiting, the first popup's close calls this and opens the second, whose
    // close calls it again; the queue is then empty and next runs. The weak token keeps a late
    // close from reaching a released manager.
    Action again = [alive, next] {
        if (!alive.expired())
            Instance().checkFriendJoined(next);
    };
    OpenOrGoOn(std::move(again), [&reward](Action then) {
        return QKNewJoinController::createAndPopup(reward, std::move(then));
    });
}

// Walks the system rewards the way checkFriendJoined walks its queue: one popup, then this method
// again, until the queue is empty and next is called.
void CheckManager::checkSystemRewards(Action next) {
    if (systemRewardQueue.empty())
        return next();
    Reward reward = std::move(systemRewardQueue.front());
    systemRewardQueue.pop_front();
    std::weak_ptr<bool> alive = _alive;
    // The continuation goes both to the popup and to OpenedOr, so it is wrapped to run once.
    // Unlike next it has no guard of its own, and a second run would take another reward off the
    // queue and open a second popup.
    Action again = CallOnce([alive, next] {
        if (!alive.expired())
            Instance().checkSystemRewards(next);
    });
    OpenedOr(QKSystemRewardController::createAndPopup(reward, again), again);
}

// Asks the server for the daily bonus and shows it if today's is unclaimed. A timeout, a failed
// reply, a bonus already claimed or a popup that does not open all go on with next, so a missing
// bonus does not hold up the login checks.
void CheckManager::checkDailyBonus(Action next) {
    HProfileManager& profile = HProfileManager::Instance();
    if (profile.IslandId() < ConfigManager::Instance().dailyBonusOpenIsland() ||
        !NetManager::HasInstance())
        return next();
    auto request = std::make_shared<QKC2SGetDailyBonus>();
    request->islandId = profile.IslandId();
    // Drops the processor of an earlier run before a new request takes its place.
    getDailyBonusProcessor.reset();
    std::weak_ptr<bool> alive = _alive;
    getDailyBonusProcessor = NetRequestProcessor::Create(
        request,
        [alive, next](const std::string&) {
            if (alive.expired())
                return;
            Instance().getDailyBonusProcessor.reset();
            Log::Warning(kTag, "checkDailyBonus(): no daily bonus in time; the checks go on");
            next();
        },
        "QKS2CGetDailyBonus",
        [alive, next](const NetManager::S2CPtr& base) {
            if (alive.expired())
                return;
            Instance().getDailyBonusProcessor.reset();
            auto reply = std::dynamic_pointer_cast<QKS2CGetDailyBonus>(base);
            // A todayClaimed other than 0 means there is nothing left to collect today, so the
            // popup is skipped just as it is for a failed reply.
            if (!reply || !reply->Succeed() || reply->todayClaimed != 0)
                return next();
            auto* popup = QKDailyBonusController::createAndPopup(
                reply->dayCount, reply->dailyBonusList, reply->expireTime,
                reply->accumulativeDayCount, reply->accumulativeClaimed,
                reply->accumulativeBonusDic, next, reply->todayClaimed);
            if (!popup)
                next();
        },
        WaitingOverlay::AfterDelay, kDailyBonusTimeout);
    getDailyBonusProcessor->Process();
}

void CheckManager::checkFanpageReward(Action next) {
    std::weak_ptr<bool> alive = _alive;
    // Runs after the popup closes, or straight away when no fan-page reward was waiting, because
    // showRewardPopup calls its continuation in both cases. The queue moves on only when
    // ResolveFanpageReward calls back. The wrapper is needed because the popup and OpenedOr both
    // receive this action.
    Action resolve = CallOnce([alive, next] {
        if (alive.expired())
            return;
        SocialRewardManager::Instance().ResolveFanpageReward(CallOnce(next));
    });
    showRewardPopup(Take(fanpageReward), std::move(resolve));
}

// A random building in the bag takes the player to the island to place it. The after-login
// checks end there, and their end (the caller's callback, the event items, the next island's
// download) still runs.
bool CheckManager::checkRandomBuilding() {
    // Without a profile or a bag there is nothing to place, and the caller goes on with the queue.
    const HProfileManager& pm = HProfileManager::Instance();
    if (!pm.HasProfile() || !pm.Profile().bagItem)
        return false;
    bool held = false;
    for (const Item& item : *pm.Profile().bagItem)
        held = held || item.itemType == ItemType::RandomBuilding;
    if (!held)
        return false;
    Log::Info(kTag, "checkRandomBuilding(): a random building waits in the bag; the checks end");
    // The queue is stopped before its end runs, so a continuation still held somewhere cannot open
    // another popup over the island.
    Stop(Queue::Login);
    OnLoginQueueEnd();
    // The flag is set before the build button's handler runs, so whatever the handler opens finds
    // it raised. Without an island manager or a HUD of this type the checks have still ended, and
    // the result is still true.
    if (auto* island = PlayerIslandManager::Find())
        island->randomBuildingFlag = true;
    if (auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get()))
        hud->onClickBottomBuild();
    return true;
}

// Players who were past the pets' island before pets came are shown them once; the popup
// ends the queue it is in, and its closing leads to the pet room's entrance.
void CheckManager::checkPetUnlock(Queue queue, Action next) {
    const int32_t islandId = HProfileManager::Instance().IslandId();
    // At login any island from 4 up counts, while in other queues only island 4 itself does. A
    // player on island 6 is therefore shown the popup at login but not on arriving at island 6.
    const bool due =
        queue == Queue::Login ? islandId >= kPetUnlockIsland : islandId == kPetUnlockIsland;
    if (!due || GuideUtil::IsGuideFinished(GuideStep::PetUnlockPop))
        return next();
    // Stopping drops onEmpty in any queue, but only the login queue has its end run by hand. For
    // another queue the end handler does not run when this popup is shown.
    Stop(queue);
    if (queue == Queue::Login)
        OnLoginQueueEnd();
    std::weak_ptr<bool> alive = _alive;
    OpenPopupOrGoOn<QKPetUnlockController>([alive] {
        if (!alive.expired())
            Instance().startPetEntranceGuide();
    });
}

// Due when the function is switched on, its table has rows, the player has reached the first row's
// islandStart and the guide is not yet finished. Only the first row sets the threshold; later rows
// are not looked at.
bool CheckManager::cardForChestUnlockDue() const {
    if (!TableManager::isFunctionOpen("card_for_chest"))
        return false;
    const auto* rows = TableManager::getCardForChestCfg();
    if (!rows || rows->empty())
        return false;
    return HProfileManager::Instance().IslandId() >= rows->front().islandStart &&
           !GuideUtil::IsGuideFinished(GuideStep::CardForChestUnlock);
}

// Points the guide at the slot's pet button. Without a slot or a button it only logs, and
// PetClickEntrance stays unfinished.
void CheckManager::startPetEntranceGuide() {
    SlotManager* slot = SlotManager::Current();
    Node* button = slot ? slot->petBtn() : nullptr;
    if (!button) {
        Log::Warning(kTag, "startPetEntranceGuide(): the slot shows no pet button");
        return;
    }
    const Vector3 at = WorldPosition(*button);
    // The step counts as finished only when the player taps the circle. It is recorded before the
    // switch to the pet scene, and also when there is no scene switcher to carry it out.
    UIGuider::Instance().GuideCircle(Vector2{at.x, at.y}, 1.5f, 1.5f,
                                     [] {
                                         UIGuider::Instance().Hide();
                                         GuideUtil::SetGuideFinished(GuideStep::PetClickEntrance);
                                         if (SceneSwitcher* scenes = SceneSwitcher::Current())
                                             scenes->SwitchTo(SceneType::Pet);
                                         LogManager::LogNewbie("pet_enter");
                                     },
                                     {.showHand = true, .offset = Vector2{10, -26}, .scale = 0.7f});
}

}  // namespace tolvaro
