/*
 * Plays the battle pass: opens it from its HUD icon, looks for a free reward to claim and, while
 * there is none, closes it, spins the slot once and opens it again. The loop ends with a row to
 * claim or with the part giving up, on the spin limit, on a lack of spins or on a wait that ran
 * out. The claim is then followed until both the record and the coins show it, and the screen is
 * closed. Screen and Pass are asked anew after waits, as either may have gone meanwhile.
 */
#include "player/ScriptedBattlePass.h"

#include <string>

#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassCells.h"
#include "battlepass/BattlePassInfoController.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "hud/TopUIController.h"
#include "player/Await.h"
#include "player/SlotSpin.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

constexpr const char* kTag = "ScriptedBattlePass";

// Null when there is no activity manager yet, or when the event is absent or of another type.
tolvaro::BattlePassActivity* Pass() {
    using namespace tolvaro;
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<BattlePassActivity*>(
        ActivityManager::Instance().getActivity(ScriptedBattlePass::kEvent));
}

tolvaro::BattlePassIntroduceController* Screen() {
    return tolvaro::UIManager::Instance().FindUI<tolvaro::BattlePassIntroduceController>();
}

// The pass's HUD icon while it shows and the panel takes touches.
tolvaro::Node* TappableIcon() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
    if (!hud || !ui.canTouchPanel())
        return nullptr;
    // Uses find, since indexing the map would add an empty entry for a missing icon.
    auto it = hud->activityIconDic.find(ScriptedBattlePass::kEvent);
    Node* icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
    return icon && icon->activeInHierarchy() ? icon : nullptr;
}

// A path that leads to no node counts as not shown.
bool Shown(const tolvaro::Node& root, const char* path) {
    tolvaro::Node* n = root.Find(path);
    return n && n->activeInHierarchy();
}

// Adds up the coin items only: 500 coins beside 2 items of another type give 500, and a stage
// without coins gives 0.
int64_t FreeCoins(tolvaro::BattlePassActivity& pass, int32_t index) {
    int64_t coins = 0;
    for (const tolvaro::Item& item : pass.getFreeItem(index))
        if (item.itemType == tolvaro::ItemType::Coin)
            coins += item.itemCount;
    return coins;
}

}  // namespace

// PlayPass returns from many places, so the screen is closed here, once for all of them, when the
// part gave up and left it open.
Routine ScriptedBattlePass::Play(Part& part) {
    co_await PlayPass(part);
    if (!part.GaveUp().empty())
        if (tolvaro::BattlePassIntroduceController* screen = Screen())
            screen->onClose();
}

Routine ScriptedBattlePass::PlayPass(Part& part) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    // Negative while no claimable row has been found.
    int32_t claimIndex = -1;
    for (int spins = 0;;) {
        auto iconShown = [&] { return TappableIcon() != nullptr; };
        if (!co_await Until(part, iconShown, kWaitSeconds, "the battle pass's icon on the HUD"))
            co_return;
        Log::Info(kTag, "the player taps the battle pass's icon");
        if (!Tap(part, *TappableIcon(), "the battle pass's icon"))
            co_return;
        // The quest list opens by itself on the first visit and goes after 2 s.
        auto settled = [&] {
            // The info popup must be gone as well, or the rows would be read with the quest list
            // still over them.
            return Screen() && Pass() && TouchAllowed() && !ui.FindUI<BattlePassInfoController>();
        };
        if (!co_await Until(part, settled, kWaitSeconds, "the battle pass screen to settle"))
            co_return;
        BattlePassIntroduceController* screen = Screen();
        BattlePassActivity* pass = Pass();
        Log::Info(kTag, "the battle pass: stage " + std::to_string(pass->getCurStage()) + ", " +
                            std::to_string(pass->getTotalCollectCount()) + " badges, " +
                            std::to_string(screen->cellControllerList.size()) + " rows, " +
                            pass->getLeftTimeInStr() + " left");
        // Goes through all rows even after a match, so that the log shows the whole pass; the
        // first claimable row is the one kept.
        for (const auto& handle : screen->cellControllerList) {
            BattlePassCellController* row = handle.Get();
            if (!row)
                continue;
            // The visible button decides, not the stage: at stage 2, row 1 logs as open and row 2
            // as locked, but neither is claimed without its button.
            const bool claimable = Shown(row->node(), "FreeClaimButton");
            Log::Info(kTag, "row " + std::to_string(row->_index) +
                                (row->_index < pass->getCurStage() ? " open" : " locked") +
                                (pass->isClaimedReward(row->_index, false) ? ", claimed" : "") +
                                (claimable ? ", free reward to claim" : ""));
            if (claimable && claimIndex < 0)
                claimIndex = row->_index;
        }
        if (claimIndex >= 0)
            break;
        Log::Info(kTag, "no reward is open yet; the player spins for badges");
        screen->onClose();
        // Serves before the spin and after it; the pass screen must have closed, and the slot be
        // ready.
        auto slotReady = [&] { return ReadySlot() && !Screen(); };
        if (!co_await Until(part, slotReady, kWaitSeconds, "the slot to get ready to spin"))
            co_return;
        // Checked only after the pass was read again, so a reward opened by the last permitted
        // spin is still found. With a limit of 3 the pass would be read up to four times.
        if (spins >= kMaxSpins) {
            part.GiveUp("no reward opened after " + std::to_string(kMaxSpins) + " spins");
            co_return;
        }
        HPirateSpinLayer* layer = ReadySlot();
        if (!layer->CanSpin()) {
            part.GiveUp("no spins left to earn badges with");
            co_return;
        }
        ++spins;
        layer->Spin();
        if (!co_await Until(part, slotReady, kWaitSeconds, "the end of the spin"))
            co_return;
        Log::Info(kTag, "spin " + std::to_string(spins) + " done");
    }

    BattlePassIntroduceController* screen = Screen();
    Node* button =
        screen->cellControllerList[static_cast<size_t>(claimIndex)]->node().Find("FreeClaimButton");
    // Read before the tap, as it is the base the paid coins are measured from.
    const int64_t coinsBefore = HProfileManager::Instance().Coins();
    Log::Info(kTag, "the player claims stage " + std::to_string(claimIndex) + "'s free reward");
    if (!button || !Tap(part, *button, "the claim button"))
        co_return;
    // Claimed once the record says so and the presentation has paid the coins.
    auto claimed = [&] {
        BattlePassActivity* pass = Pass();
        // Ends the wait at once when the pass or its screen has gone, instead of running out the
        // time; the check after the wait tells this from a real claim.
        if (!pass || !Screen())
            return true;
        // The record alone is not enough, as the coins may still be on their way. From 1000 coins
        // and a reward of 500 this holds at 1500 or more, with no claim in flight, touches allowed
        // and at most one popup left.
        return pass->isClaimedReward(claimIndex, false) && !pass->claimInFlight() &&
               TouchAllowed() && ui.popUpCount() <= 1 &&
               HProfileManager::Instance().Coins() >= coinsBefore + FreeCoins(*pass, claimIndex);
    };
    if (!co_await Until(
            part, claimed, kWaitSeconds,
            "the claim of stage " + std::to_string(claimIndex) + " completed with its coins paid"))
        co_return;
    if (!Pass() || !Screen()) {
        part.GiveUp("the battle pass went while its claim was under way");
        co_return;
    }
    Log::Info(kTag, "stage " + std::to_string(claimIndex) + "'s free reward is claimed; coins " +
                        std::to_string(coinsBefore) + " -> " +
                        std::to_string(HProfileManager::Instance().Coins()));
    // The check above has just seen the screen, and nothing waits in between.
    Node* close = Screen()->node().Find("CloseButton");
    if (!close) {
        part.GiveUp("the battle pass screen has no close button");
        co_return;
    }
    if (!Tap(part, *close, "the battle pass's close button"))
        co_return;
    // The part ends only once the screen is gone, so what plays next does not start beneath it.
    auto closed = [&] { return Screen() == nullptr; };
    if (!co_await Until(part, closed, kWaitSeconds, "the battle pass screen to close"))
        co_return;
    Log::Info(kTag, "the player is back at the slot after the battle pass");
}

}  // namespace tolvaro::player
