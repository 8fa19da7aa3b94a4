/*
 * Drives one tournament run as a state machine that is polled: each Visit call looks at the live
 * event and popups, does the current step's work and returns true once the run is over. Go moves
 * to another step and restarts the wait clock, while Give logs an error and ends the run. Both
 * endings make Visit return true, so only Finished() tells a correct payout from a run that
 * stopped early. LookAtBoard and PlayReward use the event pointer untested because Visit has
 * checked in the same call that the event exists and is open.
 */
#include "session/ScriptedTournament.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "events/ActivityManager.h"
#include "events/tournament/TournamentActivity.h"
#include "events/tournament/TournamentMainController.h"
#include "events/tournament/TournamentRewardController.h"
#include "profile/HProfileManager.h"
#include "session/SessionView.h"
#include "slot/HPirateSpinLayer.h"
#include "slot/SlotManager.h"
#include "ui/TopUIController.h"
#include "ui/UIManager.h"

namespace tolvaro::session {
namespace {

// Null when there is no activity manager yet, when the event is absent, or when the activity under
// kEvent is of another type, so callers need a single test for all three.
tolvaro::TournamentActivity* Event() {
    using namespace tolvaro;
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<TournamentActivity*>(
        ActivityManager::Instance().getActivity(ScriptedTournament::kEvent));
}

bool IconShown() {
    using namespace tolvaro;
    auto* hud = dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get());
    return hud && hud->hasActivityEntrance(ScriptedTournament::kEvent);
}

}  // namespace

bool ScriptedTournament::Visit(tolvaro::PlayerScene&) {
    using namespace tolvaro;
    if (_step == Step::Done)
        return true;
    // A negative _since means that the clock has not started. It starts at the first visit, so
    // time spent before that does not count against the 30 seconds.
    if (_since < 0)
        _since = Time::realtimeSinceStartup();
    TournamentActivity* event = Event();
    // This runs ahead of every active step, so an event that closes halfway is waited for on the
    // current step's clock and then ends the run.
    if (!event || !event->isOpen())
        return TimedOut() ? Give("the tournament never opened") : false;
    switch (_step) {
        case Step::Icon:
            if (!IconShown())
                return TimedOut() ? Give("the tournament's icon never showed") : false;
            Log::Info(kTag, "the tournament's icon shows with " +
                                std::to_string(event->collectCount()) +
                                " points; the player spins for more");
            // The baseline for LookAtBoard, which wants strictly more points than this; it has to
            // be taken before the first spin.
            _pointsBefore = event->collectCount();
            Go(Step::SpinForPlace, "a spin that places the player");
            return false;
        case Step::SpinForPlace:
            // The popup is looked for before spinning, so the spin that opened the standings is
            // the last one of this step.
            if (UIManager::Instance().FindUI<TournamentMainController>()) {
                Go(Step::Board, "the standings' large bar to end");
                return false;
            }
            return SpinOnce();
        case Step::Board:
            return LookAtBoard();
        case Step::SpinForSection:
            if (UIManager::Instance().FindUI<TournamentRewardController>()) {
                Go(Step::Claim, "the section reward to be ready to claim");
                return false;
            }
            return SpinOnce();
        case Step::Claim:
        case Step::Collect:
            return PlayReward();
        case Step::Done:
            return true;
    }
    return false;
}

// Starts at most one spin per call. A spin needs a layer in the ready state, a slot that accepts
// clicks and no popup on screen; until all of these hold, the call only waits.
bool ScriptedTournament::SpinOnce() {
    using namespace tolvaro;
    SlotManager* slot = SlotManager::Current();
    HPirateSpinLayer* layer = slot ? slot->spinController() : nullptr;
    if (!layer || layer->getSlotState() != HSlotState::ready || !slot->clickEnabled() ||
        UIManager::Instance().popUpCount() > 0)
        return TimedOut() ? Give("the slot never got ready to spin: " + _waitingFor) : false;
    if (_spinning) {
        _spinning = false;
        TournamentActivity* event = Event();
        Log::Info(kTag, "tournament spin " + std::to_string(_spins) + " done: " +
                            std::to_string(event ? event->collectCount() : 0) + " points");
    }
    // Tested only when the slot is ready again, so the fourth spin runs to its end first. With
    // four spins made and the awaited popup still not found, the next ready visit gives up instead
    // of spinning a fifth time.
    if (_spins >= kMaxSpins)
        return Give("no " + _waitingFor + " after " + std::to_string(kMaxSpins) + " spins");
    if (!layer->CanSpin())
        return Give("no spins left for the tournament");
    ++_spins;
    layer->Spin();
    // The flag follows the slot's state instead of assuming that Spin() took effect; a call that
    // started nothing still counts in _spins.
    _spinning = layer->getSlotState() == HSlotState::spinning;
    // Each spin gets the full waiting time of its own, rather than all spins of a step sharing
    // one.
    _since = Time::realtimeSinceStartup();
    return false;
}

bool ScriptedTournament::LookAtBoard() {
    using namespace tolvaro;
    auto* board = UIManager::Instance().FindUI<TournamentMainController>();
    TournamentActivity* event = Event();
    if (!board)
        return Give("the standings closed by themselves");
    // The checks below wait until the bar's animation is over, so they judge the standings at
    // rest.
    if (board->animFlag)
        return TimedOut() ? Give("the standings' large bar never ended") : false;
    if (event->collectCount() <= _pointsBefore)
        return Give("the spin's points never reached the tournament");
    // Tested before it is dereferenced below. The index counts from zero, so index 0 is logged as
    // place 1.
    if (!board->selfIndex)
        return Give("the standings do not list the player");
    const bool pinned = board->pinnedShown();
    Log::Info(kTag, "the standings show " + std::to_string(board->rankList.size()) +
                        " players; the player is place " + std::to_string(*board->selfIndex + 1) +
                        " with " + std::to_string(event->collectCount()) + " points, " +
                        (pinned ? "pinned below the rows in view" : "NOT pinned"));
    if (!pinned)
        return Give("the own row is not pinned");
    board->onClose();
    _pointsBefore = event->collectCount();
    // PlayReward takes a change from this index as the sign that the claim went through, so it is
    // saved before the spins that fill the section.
    _sectionBefore = event->sectionIndex();
    // The second round of spins gets its own allowance of kMaxSpins, whatever the first round
    // used.
    _spins = 0;
    Go(Step::SpinForSection, "a spin whose points reach the first section");
    return false;
}

// Serves two steps: Claim presses the popup once it is ready, Collect sees it closed and then
// checks the purse.
bool ScriptedTournament::PlayReward() {
    using namespace tolvaro;
    auto* popup = UIManager::Instance().FindUI<TournamentRewardController>();
    TournamentActivity* event = Event();
    if (_step == Step::Claim) {
        if (!popup)
            return Give("the section reward closed before its claim");
        if (popup->clickStatus != 1)
            return TimedOut() ? Give("the section reward never got ready") : false;
        // Must be read before the presses, or the payout would already be part of the baseline.
        _coinsBefore = HProfileManager::Instance().Coins();
        Log::Info(kTag, "the bar reached section " + std::to_string(event->sectionIndex() + 1) +
                            " at " + std::to_string(event->collectCount()) +
                            " points; the player claims its reward (twice, counted once)");
        // The second press is deliberate: it checks that a double tap is paid once. From 20000
        // coins the run expects 25000; 30000 would give a gain of 10000 and fail the test at the
        // end.
        popup->onClickCollect();
        popup->onClickCollect();
        Go(Step::Collect, "the claimed rewards to land");
        return false;
    }
    if (popup) {
        if (popup->clickStatus == 3)
            popup->onClickCollect();
        return TimedOut() ? Give("the section reward never closed") : false;
    }
    // The purse is compared only after all popups are gone and the section index has changed, so
    // the coins are not read while the claim is still under way.
    if (UIManager::Instance().popUpCount() > 0 || event->sectionIndex() == _sectionBefore)
        return TimedOut() ? Give("the claim never moved the section on") : false;
    const int64_t gained = HProfileManager::Instance().Coins() - _coinsBefore;
    Log::Info(kTag, "the section reward paid " + std::to_string(gained) +
                        " coins; the tournament is on section " +
                        std::to_string(event->sectionIndex() + 1) + " of " +
                        std::to_string(event->getCollectItems().size()));
    if (gained != 5000)
        return Give("the section paid " + std::to_string(gained) + " coins, not 5000 once");
    // The only place that marks success; Give leaves the flag false.
    _finished = true;
    _step = Step::Done;
    return true;
}

void ScriptedTournament::Go(Step next, const std::string& what) {
    _step = next;
    _waitingFor = what;
    _since = tolvaro::Time::realtimeSinceStartup();
}

// The limit itself still counts as waiting: exactly 30 seconds is not a timeout, anything above
// is.
bool ScriptedTournament::TimedOut() const {
    return _since >= 0 && tolvaro::Time::realtimeSinceStartup() - _since > kWaitSeconds;
}

// Returns true so that callers can hand it straight back through Visit as "the run is over".
bool ScriptedTournament::Give(const std::string& why) {
    tolvaro::Log::Error(kTag, "the tournament stops: " + why);
    _step = Step::Done;
    return true;
}

}  // namespace tolvaro::session
