/*
 * Carries the player from a finished island to the next as a chain of callbacks, in which a popup,
 * timer or animation starts the following step when it ends. The closures share the reply, which
 * keeps it alive across the waits, and hold the island manager through a Handle that is tested
 * before use, since the manager may be gone by then. Profile and island data change at the start,
 * before anything is shown, so the later steps already see the new island. Input is forbidden
 * during the timed gaps between the popups.
 */
#include "island/IslandCompletion.h"

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "events/ActivityManager.h"
#include "island/IslandAnalytics.h"
#include "island/IslandHelper.h"
#include "island/IslandProgressController.h"
#include "island/PlayerIslandManager.h"
#include "island/QKIslandFinishController.h"
#include "island/map/QKMapController.h"
#include "merge/EquipChestManager.h"
#include "model/GoToNextIslandEventParam.h"
#include "model/ProfileChanges.h"
#include "net/messages/IslandMessages.h"
#include "profile/HProfileManager.h"
#include "rewards/LevelUpBoxController.h"
#include "ui/EffectManager.h"
#include "ui/Hud.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "IslandCompletion";

using Reply = std::shared_ptr<QKS2CBuildOrFix>;

// Writes the reply into the profile, the manager's island data and the activities, without waiting
// for any screen. Optional parts that are absent or empty are skipped, so they overwrite nothing.
// The bet ladders need all three of their sections; with one missing, none is applied.
void Bookkeeping(const QKS2CBuildOrFix& r, PlayerIslandManager& manager) {
    HProfileManager& profile = HProfileManager::Instance();
    island::LogIslandComplete(r.nextIslandId);
    // Has to come before the ReachedMaxIsland() test below, which chooses between keeping the
    // buildings and starting a fresh island.
    profile.Apply({.reachedMaxIsland = r.reachedMaxIsland});
    if (profile.Profile().island) {
        if (profile.ReachedMaxIsland()) {
            // The finished island's buildings stay; the coming-soon island is shown instead.
            profile.SetIslandId(r.nextIslandId);
        } else {
            // Three cases reach StartIsland(): without a config the name stays unset, a name that
            // passes the check is handed on, and one that fails it is replaced by an empty string.
            std::optional<std::string> name;
            if (r.nextIslandConfig)
                name = IslandHelper::IsSafeIslandName(r.nextIslandConfig->name, kTag)
                           ? r.nextIslandConfig->name
                           : std::string();
            profile.StartIsland(r.nextIslandId, name);
            if (r.nextIslandConfig)
                TableManager::AddTableIsland(r.nextIslandConfig);
            manager.GetIslandData().Reset();
        }
    }
    // Set after the reset and outside the branches, so the data carries the new id whether or not
    // it was reset.
    manager.GetIslandData().Id = r.nextIslandId;
    // The new island's reward names the bundles its download fetches early; the reply's
    // events join once that download is over.
    ActivityManager& events = ActivityManager::Instance();
    events.setLevelUpDownloadReward(r.newIslandReward);
    QKMapController::DownloadIslandMapIconsNearBy();
    if (r.activityConfig && !r.activityConfig->empty())
        events.updateActivityConfig(*r.activityConfig);
    if (!r.activityList.empty())
        events.updateActivitys(r.activityList);
    if (r.futureActivityConfig && !r.futureActivityConfig->empty())
        events.updateFutureActivityConfig(*r.futureActivityConfig);
    // The new island's ladders, read after its events (the bet blast picks the ladder).
    if (r.spin_section && r.bet_section && r.bet_craze_section)
        profile.Apply({.betSection = ProfileChanges::BetSection{*r.spin_section, *r.bet_section,
                                                                *r.bet_craze_section, 2}});
}

void ForbidInput(bool forbid) {
    UIManager::Instance().ForbidInteract(forbid);
}

// The new-island reward flies to the HUD's level-up reward node and is credited there.
void PresentNewIslandReward(const std::optional<std::vector<Item>>& items,
                            std::function<void()> then) {
    EffectManager& effects = EffectManager::Instance();
    // Without a HUD the target is a null handle, and the reward animation is started all the same.
    const Hud* hud = Hud::Current();
    Handle<Node> target(hud ? hud->LevelUpRewardTarget() : nullptr);
    // These holders are shared state of the effect manager. They redirect coins, spins and gems
    // for this one animation and stay set until its callback runs.
    effects.customCoinHolder = target;
    effects.customSpinHolder = target;
    effects.customGemHolder = target;
    effects.showRewardAnim(
        items,
        [then = std::move(then)] {
            // Cleared before `then`, because the next step shows the card packs and must not
            // inherit this target.
            EffectManager& effects = EffectManager::Instance();
            effects.customCoinHolder.Reset();
            effects.customSpinHolder.Reset();
            effects.customGemHolder.Reset();
            then();
        },
        "new_island_reward");
}

void GoToNextIsland(const Reply& r) {
    GoToNextIslandEventParam param;
    param.islandMasterReward = r->islandMasterReward;
    Log::Info(kTag, "GoToNextIsland(): island " + std::to_string(r->nextIslandId));
    // The parameter lives on this stack frame, so listeners must read it during the call and not
    // keep the pointer.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnGoToNextIsland, &param);
    if (Hud* hud = Hud::Current())
        hud->showEdgeNode(Hud::Edges::Shown, Hud::Motion::Animated);
}

// Builds its steps from last to first, `next`, `cards`, `present`, because each closure captures
// the one that follows it. They run in the opposite order: reward box, reward flight, card packs,
// then the random building or the final event.
void NewIslandReward(const Reply& r, Handle<PlayerIslandManager> manager) {
    auto next = [r, manager] {
        if (!r->newIslandReward || !r->newIslandReward->items)
            return GoToNextIsland(r);
        // Only the first random building in the list counts. With a coin item, a random building
        // of guid 0 and another of guid 7, the loop stops at guid 0 and goes to the next island
        // without an animation.
        for (const Item& item : *r->newIslandReward->items) {
            if (item.itemType != ItemType::RandomBuilding)
                continue;
            if (item.guid > 0 && manager) {
                // The final event is handed to the animation here, so the return keeps it from
                // being sent a second time below.
                manager->showRandomBuildingAnim(item.guid, [r] { GoToNextIsland(r); });
                return;
            }
            break;
        }
        GoToNextIsland(r);
    };
    std::optional<std::vector<Item>> items;
    if (r->newIslandReward)
        items = r->newIslandReward->items;
    auto cards = [r, next] {
        CardManager::Instance().ShowCardPackRewards(r->cardPackRewards, next);
    };
    auto present = [items, cards] {
        Log::Info(kTag, "NewIslandReward(): " + std::to_string(items ? items->size() : 0) +
                            " items presented");
        PresentNewIslandReward(items, cards);
    };
    if (r->newIslandReward) {
        ForbidInput(true);
        LevelUpBoxController::Show(r->islandId, *r->newIslandReward, [present] {
            ForbidInput(false);
            present();
        });
    } else {
        // Without a new-island reward the box is skipped, but the chain still runs with no items,
        // so the card packs of the reply are shown.
        present();
    }
}

void MoveProgress(const Handle<PlayerIslandManager>& manager, bool show, bool anim) {
    if (IslandProgressController* progress = manager ? manager->progressWidget() : nullptr)
        progress->moveAnim(show, anim);
}

void MapShown(const Reply& r, const Handle<PlayerIslandManager>& manager) {
    Log::Info(kTag, "MapShown(): island " + std::to_string(r->nextIslandId) + " takes the stage");
    HProfileManager::Instance().Apply({.recoverSpinThreshold = r->recoverSpinThreshold});
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnShowNextIsland);
    // The HUD's edges stay out of the way until the player stands on the new island.
    if (Hud* hud = Hud::Current())
        hud->showEdgeNode(Hud::Edges::Hidden, Hud::Motion::Instant);
    MoveProgress(manager, true, false);
}

// A popup that goes with the released UI still ends its step; the sequence stops there, as
// the client is on its way back to the login.
bool UiGone(const char* step) {
    // Tested before anything else in the close callbacks, because the steps after it call
    // UIManager::Instance().
    if (UIManager::HasInstance())
        return false;
    Log::Warning(kTag, std::string(step) + ": the screens are gone; the sequence ends here");
    return true;
}

void MapClosed(const Reply& r, Handle<PlayerIslandManager> manager) {
    if (UiGone("MapClosed()"))
        return;
    ForbidInput(true);
    Timer::Post(IslandCompletion::kAfterMapDelay, [r, manager] {
        // Asked again because the screens can be released during the wait of one second.
        if (UiGone("MapClosed()"))
            return;
        ForbidInput(false);
        IslandCompletion::ShowNewIslandFlag([r, manager] { NewIslandReward(r, manager); });
    });
}

void FinishPopupClosed(const Reply& r, Handle<PlayerIslandManager> manager) {
    if (UiGone("FinishPopupClosed()"))
        return;
    // The first callback runs when the map is shown, the second when it is closed; the second
    // carries the sequence on.
    QKMapController::createAndPopup(
        false, [r, manager] { MapShown(r, manager); }, [r, manager] { MapClosed(r, manager); });
}

// The popup downloads and loads the next island while it is shown.
void OpenFinishPopup(const Reply& r, Handle<PlayerIslandManager> manager) {
    // Bookkeeping has already moved a profile with an island on, so the id read here is the next
    // island's, not the finished one's.
    QKIslandFinishController::createAndPopup(HProfileManager::Instance().IslandId(),
                                             [r, manager] { FinishPopupClosed(r, manager); });
    // The progress widget slides out here and is put back without animation in MapShown().
    MoveProgress(manager, false, true);
}
}  // namespace

void IslandCompletion::ShowNewIslandFlag(std::function<void()> then) {
    ForbidInput(true);
    Timer::Post(kNewIslandFlagSeconds, [then = std::move(then)] {
        // The step starts while input is still forbidden. An empty function is accepted and leaves
        // just the pause.
        if (then)
            then();
        ForbidInput(false);
    });
}

// Does nothing without a reply or a profile manager. Otherwise the bookkeeping is finished when
// this returns, while the screens follow from timers and callbacks.
void IslandCompletion::Start(std::shared_ptr<QKS2CBuildOrFix> reply, PlayerIslandManager& manager) {
    if (!reply || !HProfileManager::HasInstance())
        return;
    Log::Info(kTag, "Start(): island " + std::to_string(reply->islandId) + " completed, next " +
                        std::to_string(reply->nextIslandId));
    Bookkeeping(*reply, manager);
    // The timer and the popups can outlast the manager, so the closures take a handle and not the
    // reference.
    Handle<PlayerIslandManager> handle(&manager);
    ForbidInput(true);
    Timer::Post(kFinishPopupDelay, [reply, handle] {
        // The stars are left out of the bookkeeping and reach the profile only now, 1.2 seconds
        // after the start.
        HProfileManager::Instance().Apply({.stars = reply->stars});
        ForbidInput(false);
        // The equipment chests of the last build are shown first.
        EquipChestManager::Instance().AfterChestsShown(
            [reply, handle] { OpenFinishPopup(reply, handle); });
    });
}

}  // namespace tolvaro
