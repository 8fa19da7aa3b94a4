#include "player/Session.h"

#include <vector>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
#include "player/PlayerCost.h"
#include "player/SessionView.h"
#include "player/StoreListing.h"
#include "sdk/AdMediation.h"

namespace tolvaro::player {

Session::Session() {
    ListStoreProducts();
    // The ad networks fill every rewarded-video load.
    sdk::AdMediation::Instance().SetFillLoads(true);
    _watchers.Add([this] { return _voyage.Tick(); });
    _player.Watch(_watchers);
    _watchers.Add([this] {
        _merges.Tick();
        return !_merges.Done();
    });
    _nextIsland = EventManager::Instance().AddListener(
        EventManager::Keys::OnGoToNextIsland, [this](IEventParam*) { _player.NextIslandShown(); });
    _hook = Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [this] { EndOfFrame(); });
}

Session::~Session() {
    Engine::Instance().RemoveHook(_hook);
}

bool Session::Done() const {
    return _player.Done() && _merges.Done();
}

std::string Session::Unfinished() const {
    return UnfinishedLine(Outcomes());
}

std::vector<PartOutcome> Session::Outcomes() const {
    std::vector<PartOutcome> outcomes = _player.Outcomes();
    outcomes.push_back(PartOutcome::Flag("ScriptedMerges", _merges.Finished()));
    return outcomes;
}

bool Session::Due() {
    // The session's end and the gate's failure are asked every frame until the session quits.
    return _watchers.Due() || _notices.Due() || _texts.Due() || _events.Due() ||
           (!_quitting && (Done() || !ConnectionNotices::EndingCause().empty()));
}

void Session::EndOfFrame() {
    // A touch made this frame is handled in the next one's input pass; the player looks again
    // once it has landed. A frame with nothing to look at costs a few reads, not a part.
    if (Input::Pending() || !Due())
        return;
    PlayerCost cost;
    _notices.Tick();
    _texts.Tick();
    if (!_quitting) {
        _cause = ConnectionNotices::EndingCause();
        if (!_cause.empty()) {
            _quitting = true;
            Log::Error(kTag, "the scripted session ends now: " + _cause);
            Timer::Post(1.0, [] { Engine::Instance().Quit(1); });
            return;
        }
    }
    _watchers.Tick();
    _events.Tick();
    if (!Done() || _quitting)
        return;
    _quitting = true;
    // A part that gave up or was never reached fails the session, though it ended.
    const std::string unfinished = Unfinished();
    if (unfinished.empty())
        Log::Info(kTag, "the scripted session is over; " + Purse());
    else
        Log::Error(kTag,
                   "the scripted session is over, but these parts did not finish: " + unfinished);
    const int code = unfinished.empty() ? 0 : 1;
    Timer::Post(1.0, [code] { Engine::Instance().Quit(code); });
}

}  // namespace tolvaro::player
