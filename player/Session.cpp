#include "player/Session.h"

#include <vector>

#include "core/EventManager.h"
#include "engine/FrameCosts.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/ui/Input.h"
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
        return true;
    });
    _watchers.Add([this] {
        _events.Tick();
        return true;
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

void Session::EndOfFrame() {
    FrameCosts::Part cost("scripted player", FrameCosts::Source::Outside);
    // A touch made this frame is handled in the next one's input pass; the player looks again
    // once it has landed.
    if (Input::Pending())
        return;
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
