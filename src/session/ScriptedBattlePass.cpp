/*
 * Drives the battle pass as a state machine that Visit advances by one check a call; false asks to
 * be called again and true ends the visit. Icon leads to Screen, and from there either Claim and
 * Close follow, or a Spin that leads back to Icon for another look. Go starts a wait and names it,
 * TimedOut bounds it, and Give ends the visit as not finished. The activity and its screen are
 * looked up anew because both can go away between calls.
 */
#include "session/ScriptedBattlePass.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/battlepass/BattlePassActivity.h"
#include "events/battlepass/BattlePassCells.h"
#include "events/battlepass/BattlePassInfoController.h"
#include "events/battlepass/BattlePassIntroduceController.h"
#include "profile/HProfileManager.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro::session {
namespace {

constexpr const char* kTag = "ScriptedBattlePass";

// Null while the activity manager does not exist or the event is not a battle pass, so callers
// test the result before use.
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

// Without an interact mask the input counts as free.
bool InputHeld() {
    tolvaro::InteractMaskController* mask = tolvaro::UIManager::Instance().interactMask.Get();
    return mask && mask->isForbidTouch();
}

bool Shown(const tolvaro::Node& root, const char* path) {
    tolvaro::Node* n = root.Find(path);
    return n && n->activeInHierarchy();
}

}  // namespace

// Restarting _since gives the new step its own full wait, and `what` is kept for the message if
// that wait runs out.
void ScriptedBattlePass::Go(Step next, const std::string& what) {
    _step = next;
    _waitingFor = what;
    _since = tolvaro::Time::realtimeSinceStartup();
}

bool ScriptedBattlePass::TimedOut() const {
    return tolvaro::Time::realtimeSinceStartup() - _since > kWaitSeconds;
}

// Returns true so that a step can pass the result on as the end of the visit. A screen that is
// still open is closed first.
bool ScriptedBattlePass::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "gives up: " + why + " (waited for " + _waitingFor + ")");
    _finished = false;
    _step = Step::Done;
    if (tolvaro::BattlePassIntroduceController* screen = Screen())
        screen->onClose();
    return true;
}

bool ScriptedBattlePass::Visit(tolvaro::PlayerScene&) {
    using namespace tolvaro;
    // _since starts at -1, so the first call begins the wait for the icon.
    if (_since < 0)
        Go(Step::Icon, "the battle pass's icon on the HUD");
    switch (_step) {
        case Step::Icon:
            return TapIcon();
        case Step::Screen:
            return LookAtRows();
        case Step::Spin:
            return SpinForProgress();
        case Step::Claim: {
            BattlePassActivity* pass = Pass();
            if (!pass || !Screen())
                return Give("the battle pass went while its claim was under way");
            // With 1000 coins before the tap and Coin items of 200 and 300 in the reward, the step
            // waits for a balance of at least 1500. A reward without coins leaves the sum at 0,
            // and the balance then only has to be no lower than before.
            int64_t coins = 0;
            for (const Item& item : pass->getFreeItem(_claimIndex))
                if (item.itemType == ItemType::Coin)
                    coins += item.itemCount;
            // Claimed once the record says so and the presentation has paid the coins.
            if (pass->isClaimedReward(_claimIndex, false) && !pass->claimInFlight() &&
                !InputHeld() && UIManager::Instance().popUpCount() <= 1 &&
                HProfileManager::Instance().Coins() >= _coinsBefore + coins) {
                Log::Info(kTag, "stage " + std::to_string(_claimIndex) +
                                    "'s free reward is claimed; coins " +
                                    std::to_string(_coinsBefore) + " -> " +
                                    std::to_string(HProfileManager::Instance().Coins()));
                Node* close = Screen()->node().Find("CloseButton");
                if (!close || !Input::Tap(*close))
                    return Give("the close button missed: " + Input::LastMiss());
                Go(Step::Close, "the battle pass screen to close");
                return false;
            }
            return TimedOut() ? Give("the claim of stage " + std::to_string(_claimIndex) +
                                     " never completed with its coins paid")
                              : false;
        }
        case Step::Close:
            // The screen being gone is the sign of success, and this is the one place that sets
            // _finished to true.
            if (!Screen()) {
                Log::Info(kTag, "the player is back at the slot after the battle pass");
                _finished = true;
                _step = Step::Done;
                return true;
            }
            return TimedOut() ? Give("the screen never closed") : false;
        case Step::Done:
            return true;
    }
    return true;
}

bool ScriptedBattlePass::TapIcon() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
    Node* icon = nullptr;
    if (hud) {
        auto it = hud->activityIconDic.find(kEvent);
        icon = it != hud->activityIconDic.end() ? it->second.Get() : nullptr;
    }
    // A missing or hidden icon and a blocked panel are waited out, while a tap that misses ends
    // the visit at once.
    if (!icon || !icon->activeInHierarchy() || !ui.canTouchPanel())
        return TimedOut() ? Give("no battle pass icon to tap on the HUD") : false;
    Log::Info(kTag, "the player taps the battle pass's icon");
    if (!Input::Tap(*icon))
        return Give("the icon missed: " + Input::LastMiss());
    Go(Step::Screen, "the battle pass screen");
    return false;
}

bool ScriptedBattlePass::LookAtRows() {
    using namespace tolvaro;
    BattlePassIntroduceController* screen = Screen();
    BattlePassActivity* pass = Pass();
    // The quest list opens by itself on the first visit and goes after 2 s.
    if (!screen || !pass || InputHeld() || UIManager::Instance().FindUI<BattlePassInfoController>())
        return TimedOut() ? Give("the battle pass screen never settled") : false;
    Log::Info(kTag, "the battle pass: stage " + std::to_string(pass->getCurStage()) + ", " +
                        std::to_string(pass->getTotalCollectCount()) + " badges, " +
                        std::to_string(screen->cellControllerList.size()) + " rows, " +
                        pass->getLeftTimeInStr() + " left");
    // Cleared because this step runs again after a spin. The loop keeps the first row in list
    // order whose claim button is visible.
    _claimIndex = -1;
    for (const auto& handle : screen->cellControllerList) {
        BattlePassCellController* row = handle.Get();
        if (!row)
            continue;
        const bool claimable = Shown(row->node(), "FreeClaimButton");
        Log::Info(kTag, "row " + std::to_string(row->_index) +
                            (row->_index < pass->getCurStage() ? " open" : " locked") +
                            (pass->isClaimedReward(row->_index, false) ? ", claimed" : "") +
                            (claimable ? ", free reward to claim" : ""));
        if (claimable && _claimIndex < 0)
            _claimIndex = row->_index;
    }
    if (_claimIndex < 0) {
        Log::Info(kTag, "no reward is open yet; the player spins for badges");
        // The screen has to go before the spin: SpinForProgress waits for as long as Screen still
        // finds it.
        screen->onClose();
        Go(Step::Spin, "a spin of the slot");
        return false;
    }
    // The row's _index serves as its position in the list, so row 0 must stand first, row 1 next
    // and so on.
    Node* button = screen->cellControllerList[static_cast<size_t>(_claimIndex)]->node().Find(
        "FreeClaimButton");
    // Read before the tap, so coins paid during the tap itself still count as a rise.
    _coinsBefore = HProfileManager::Instance().Coins();
    Log::Info(kTag, "the player claims stage " + std::to_string(_claimIndex) + "'s free reward");
    if (!button || !Input::Tap(*button))
        return Give("the claim button missed: " + Input::LastMiss());
    Go(Step::Claim, "the claim's reply and its rewards");
    return false;
}

bool ScriptedBattlePass::SpinForProgress() {
    using namespace tolvaro;
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    if (!layer || layer->getSlotState() != HSlotState::ready || !slot->clickEnabled() || Screen())
        return TimedOut() ? Give("the slot never got ready to spin") : false;
    // A ready slot with _spinning set means the spin has ended. One spin thus takes at least two
    // calls, one to start it and one to see it done, and then the icon is tapped again to look for
    // an opened reward.
    if (_spinning) {
        _spinning = false;
        Log::Info(kTag, "spin " + std::to_string(_spins) + " done");
        Go(Step::Icon, "the battle pass's icon after spinning");
        return false;
    }
    // _spins is not cleared between looks, so the limit holds for the whole visit: after spins 1,
    // 2 and 3 without a reward, the next arrival here gives up.
    if (_spins >= kMaxSpins)
        return Give("no reward opened after " + std::to_string(kMaxSpins) + " spins");
    if (!layer->CanSpin())
        return Give("no spins left to earn badges with");
    ++_spins;
    layer->Spin();
    // A Spin that did not start leaves _spinning false, so the next call tries again, and the
    // attempt still counts towards kMaxSpins.
    _spinning = layer->getSlotState() == HSlotState::spinning;
    _since = Time::realtimeSinceStartup();
    return false;
}

}  // namespace tolvaro::session
