/*
 * Plays one voyage from its entrance to its pay-out. Visit handles Enter and PayOut on the island,
 * and a repeating timer calls Tick for Loading, Play and Leaving in between. Play acts on whatever
 * the voyage shows: popups first, then cups, then the quit button. PayOut compares the purse with
 * the bank shown in the popup, and _finished also needs the clown and the revive to have happened.
 * _since serves two limits, the shortest look before a tap and the longest wait, and Go restarts
 * both.
 */
#include "session/ScriptedVoyage.h"

#include "app/SceneManager.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "events/voyage/VoyageConfirmController.h"
#include "events/voyage/VoyageDiceItemController.h"
#include "events/voyage/VoyageInfoController.h"
#include "events/voyage/VoyageMultiRewardController.h"
#include "events/voyage/VoyageScene.h"
#include "events/voyage/VoyageTreasureActivity.h"
#include "events/voyage/VoyageTreasureReviveController.h"
#include "events/voyage/VoyageUIController.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro::session {
namespace {

constexpr const char* kTag = "ScriptedVoyage";

tolvaro::VoyageScene* CurrentVoyageScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return nullptr;
    return dynamic_cast<VoyageScene*>(SceneManager::Instance().GetCurrScene());
}

// Gives false for an absent child as well as for a tap that missed, and only logs a warning. The
// caller decides whether to try again on a later tick or to stop the run.
bool TapChild(tolvaro::Node& root, const char* path) {
    tolvaro::Node* n = root.Find(path);
    if (!n || !tolvaro::Input::Tap(*n)) {
        tolvaro::Log::Warning(
            kTag, std::string("the tap on ") + path + " missed: " + tolvaro::Input::LastMiss());
        return false;
    }
    return true;
}

}  // namespace

bool ScriptedVoyage::Visit(tolvaro::PlayerScene&) {
    using namespace tolvaro;
    if (_step == Step::Done)
        return true;
    // The pay-out comes after the timer has been cancelled, so from here on the run depends on
    // Visit being called.
    if (_step == Step::PayOut)
        return PayOut();
    if (_step != Step::Enter)
        return false;
    UIManager& ui = UIManager::Instance();
    if (!ui.canTouchPanel())
        return false;
    // Starts the clock at the first visit that can touch the panel. Later visits find the text set
    // and leave the clock running, so the wait can end.
    if (_waitingFor.empty())
        Go(Step::Enter, "the voyage, joined with its bundle");
    // The voyage keeps no HUD icon of its own; the player goes in by its entrance, as its
    // ticket and its unfinished-run popup do.
    VoyageTreasureActivity* voyage = VoyageTreasureActivity::getVoyageTreasureActivity();
    if (!voyage || !voyage->isOpen() || !voyage->isResExist()) {
        if (Waited())
            Give("no open voyage with its bundle");
        return _step == Step::Done;
    }
    Log::Info(kTag, "the player enters the voyage");
    voyage->onEntranceClicked();
    // The event is caught in a flag because it may come between two visits; PayOut reads it later.
    // The callback uses this object, so the listener is released when the pay-out is done.
    _overListener = EventManager::Instance().AddListener(
        EventManager::Keys::VoyageOver, [this](IEventParam*) { _voyageOver = true; });
    Go(Step::Loading, "the voyage's loading and scene");
    _timer = Timer::Repeat(kTickSeconds, [this] { Tick(); });
    return false;
}

// Play calls this with its own step as well, only to restart the clock and to name the next thing
// awaited.
void ScriptedVoyage::Go(Step next, const std::string& what) {
    _step = next;
    _waitingFor = what;
    _since = tolvaro::Time::realtimeSinceStartup();
}

bool ScriptedVoyage::Waited() const {
    return tolvaro::Time::realtimeSinceStartup() - _since > kWaitSeconds;
}

// The opposite of Waited: a shortest time that must pass before a tap, so that popups and cups
// stay in view for a moment.
bool ScriptedVoyage::Looked() const {
    return tolvaro::Time::realtimeSinceStartup() - _since > kLookSeconds;
}

void ScriptedVoyage::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "gives up: " + why + " (waited for " + _waitingFor + ")");
    _finished = false;
    // Inside the voyage the player must first be brought back, so the step becomes Leaving and the
    // timer stays on to watch for the island. With no voyage scene the run ends here and the timer
    // stops.
    if (CurrentVoyageScene()) {
        Go(Step::Leaving, "the way back from the voyage");
        if (tolvaro::SceneManager::HasInstance())
            tolvaro::SceneManager::Instance().SwitchBack();
        return;
    }
    _step = Step::Done;
    _timer.Cancel();
}

void ScriptedVoyage::Tick() {
    using namespace tolvaro;
    if (_step == Step::Loading) {
        VoyageScene* scene = CurrentVoyageScene();
        VoyageSceneController* holder = scene ? scene->controller() : nullptr;
        // The scene can be current before its controller and screen exist, and Play needs the
        // screen, so all three are awaited.
        if (holder && holder->voyageUIController()) {
            Log::Info(kTag, "the voyage shows; the player plays its cups");
            Go(Step::Play, "a tappable cup");
            return;
        }
        if (Waited())
            Give("the voyage scene never showed");
        return;
    }
    if (_step == Step::Play) {
        Play();
        return;
    }
    if (_step == Step::Leaving) {
        // Both tests are needed: the voyage scene is no longer current and no scene change is
        // pending. Only then is the step handed over from the timer to Visit.
        if (!CurrentVoyageScene() && !SceneManager::Instance().loadingInfo().NextScene) {
            Log::Info(kTag, "back on the island from the voyage");
            _timer.Cancel();
            Go(Step::PayOut, "the voyage's pay-out popup");
        } else if (Waited()) {
            Log::Error(kTag, "the voyage never let the player go");
            _step = Step::Done;
            _timer.Cancel();
        }
    }
}

// Handles one thing per tick, in a fixed order: the revive, the rules, the confirm popup, then the
// cups. The popups come first so that no cup is tapped while one of them is open.
void ScriptedVoyage::Play() {
    using namespace tolvaro;
    VoyageScene* scene = CurrentVoyageScene();
    VoyageUIController* screen =
        scene && scene->controller() ? scene->controller()->voyageUIController() : nullptr;
    if (!scene || !screen) {
        // After giving up, the vanished screen is the expected answer; before that it is a
        // failure.
        if (_gaveUp) {
            Go(Step::Leaving, "the way back from the voyage");
            return;
        }
        Give("the voyage scene went before the player gave up");
        return;
    }
    UIManager& ui = UIManager::Instance();
    if (auto* revive = ui.FindUI<VoyageTreasureReviveController>()) {
        // Done once, when the popup is first seen. Restarting the clock makes Looked count from
        // the popup's appearance and not from the last cup.
        if (!_clownMet) {
            _clownMet = true;
            Log::Info(
                kTag,
                "the clown ends the stage; the revive costs " +
                    std::to_string(
                        VoyageTreasureActivity::getVoyageTreasureActivity()->getReviveCoins()) +
                    " coins");
            Go(Step::Play, "the revive");
        }
        // The tap is tried only with the buttons unlocked and the look time over. In all other
        // cases the popup is waited for until the time limit.
        if (!revive->buttonsLocked() && Looked() && TapChild(revive->node(), "PlayOnButton"))
            Log::Info(kTag, "the player pays to play on");
        else if (Waited())
            Give("the revive never answered");
        return;
    }
    if (auto* info = ui.FindUI<VoyageInfoController>()) {
        // The first visit explains the rules before the first round.
        if (Looked() && TapChild(info->node(), "Button")) {
            Log::Info(kTag, "the player reads the voyage's rules");
            Go(Step::Play, "a tappable cup");
        }
        return;
    }
    if (auto* confirm = ui.FindUI<VoyageConfirmController>()) {
        // _gaveUp keeps later ticks from tapping again while the popup is still open.
        if (!_gaveUp && Looked() && TapChild(confirm->node(), "GiveUpButton")) {
            Log::Info(kTag, "the player gives up with the bank");
            _gaveUp = true;
            Go(Step::Play, "the quit's answer");
        }
        return;
    }
    // From here on no cup is touched; the only progress is the scene going away, which the check
    // at the top of this method sees.
    if (_gaveUp) {
        if (Waited())
            Give("the quit never answered");
        return;
    }
    if (!screen->clickFlag) {
        if (Waited())
            Give("no cup became tappable");
        return;
    }
    // Reaching this point with the clown met means that the revive popup is gone and the cups take
    // taps again, which is taken as the proof of the revive.
    if (_clownMet && !_revived) {
        _revived = true;
        Log::Info(kTag, "revived; the stage's new result waits under the cups");
    }
    if (!Looked())
        return;
    // Enough cups alone do not end the run: until a clown has been met and paid off, the player
    // goes on opening cups past kCupsToOpen.
    if (_cupsOpened >= kCupsToOpen && _revived) {
        Log::Info(kTag,
                  "the player taps the quit button after " + std::to_string(_cupsOpened) + " cups");
        if (!TapChild(screen->node(), "QuitButton"))
            Give("the quit button missed");
        Go(Step::Play, "the confirm popup");
        return;
    }
    // Goes round the four cups in order: the first tap takes cup 0, the fourth cup 3, and the
    // sixth, with five opened, cup 1.
    const int index = _cupsOpened % 4;
    VoyageDiceItemController* cup = screen->cup(index);
    if (!cup || !Input::Tap(cup->node())) {
        Give("cup " + std::to_string(index) + " missed: " + Input::LastMiss());
        return;
    }
    // Counted only after a tap that landed, so the number matches the cups really tapped.
    ++_cupsOpened;
    Log::Info(kTag, "the player taps cup " + std::to_string(index));
    Go(Step::Play, "the next tappable cup");
}

bool ScriptedVoyage::PayOut() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    HProfileManager& profile = HProfileManager::Instance();
    auto* popup = ui.FindUI<VoyageMultiRewardController>();
    if (popup && !_collected) {
        if (!popup->clickFlag)
            return false;
        // Purse and bank are both read before the tap. Once collected, the popup closes and the
        // purse already holds the reward.
        _coinsBefore = profile.Coins();
        _spinsBefore = profile.Spins();
        _bankCoins = 0;
        _bankSpins = 0;
        // Several items of one kind are added up. Other kinds appear in the logged number of
        // rewards but are not checked against the profile.
        for (const Item& item : popup->itemList()) {
            if (item.itemType == ItemType::Coin)
                _bankCoins += item.itemCount;
            if (item.itemType == ItemType::Spins)
                _bankSpins += static_cast<int32_t>(item.itemCount);
        }
        Log::Info(kTag, "the pay-out shows " + std::to_string(popup->itemList().size()) +
                            " rewards; the player collects them");
        if (!TapChild(popup->node(), "CollectButton")) {
            Give("the pay-out's collect button missed");
            return true;
        }
        _collected = true;
        Go(Step::PayOut, "the pay-out's end");
        return false;
    }
    if (!_collected) {
        if (Waited()) {
            Give("no pay-out popup");
            return true;
        }
        return false;
    }
    // The popup must be gone and the VoyageOver event received, in either order, before the purse
    // is judged.
    if (popup || !_voyageOver) {
        if (Waited()) {
            Give("the pay-out never ended");
            return true;
        }
        return false;
    }
    const int64_t gained = profile.Coins() - _coinsBefore;
    // Coins must match exactly, spins must reach at least the bank. With 3000 coins and 10 spins
    // banked, a gain of 3000 and 12 passes, while 6000 coins or 9 spins fails.
    const bool paidOnce = gained == _bankCoins && profile.Spins() >= _spinsBefore + _bankSpins;
    const bool cleared = VoyageTreasureActivity::getVoyageTreasureActivity() == nullptr;
    Log::Info(kTag, "the bank reached the purse: " + std::to_string(gained) + " coins of " +
                        std::to_string(_bankCoins) + ", spins " +
                        std::to_string(profile.Spins() - _spinsBefore) + " of " +
                        std::to_string(_bankSpins) + (cleared ? "; the voyage is over" : ""));
    // The bank must hold coins, because an empty one would pass the comparison with 0 equal to 0
    // and prove nothing.
    _finished = paidOnce && cleared && _clownMet && _revived && _bankCoins > 0;
    if (!_finished)
        Log::Error(kTag, "the voyage did not pay its bank exactly once");
    _overListener = {};
    _step = Step::Done;
    return true;
}

}  // namespace tolvaro::session
