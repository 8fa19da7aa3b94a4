/*
 * Plays the parts in a coroutine while an end-of-frame hook reads notices and screen texts and
 * decides when the engine quits. The two meet in _over, which the coroutine sets and the hook
 * reads. Once _quitting is set, the hook goes on ticking its readers but posts no second quit.
 */
#include "player/ShortRun.h"

#include "engine/Log.h"
#include "engine/Timer.h"
#include "player/SessionView.h"

namespace tolvaro::player {

ShortRun::ShortRun(std::string who, std::vector<PartEntry> parts) : _who(std::move(who)) {
    for (PartEntry& entry : parts)
        _parts.Add(std::move(entry));
    _hook = Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [this] { EndOfFrame(); });
    _routines.StartRoutine(Play());
}

ShortRun::~ShortRun() {
    // The hook's lambda holds `this`, so it has to be gone before the members it ticks are.
    Engine::Instance().RemoveHook(_hook);
}

Routine ShortRun::Play() {
    for (size_t i = 0; i < _parts.size(); ++i) {
        Log::Info(kTag, "the player plays " + _parts[i].Name());
        co_await _parts.Play(i);
        // Leaving the loop early still sets _over, so a part that gave up ends the run the same
        // way the last part does.
        if (!_parts[i].Finished())
            break;
    }
    _over = true;
}

std::string ShortRun::Unfinished() const {
    return UnfinishedLine(Outcomes());
}

std::vector<PartOutcome> ShortRun::Outcomes() const {
    std::vector<PartOutcome> outcomes;
    _parts.AddOutcomes(outcomes);
    return outcomes;
}

void ShortRun::EndOfFrame() {
    _notices.Tick();
    _texts.Tick();
    if (!_quitting) {
        // Tested before _over: a cause found in the frame the parts end still quits with 1.
        _cause = ConnectionNotices::EndingCause();
        if (!_cause.empty()) {
            _quitting = true;
            Log::Error(kTag, _who + " ends now: " + _cause);
            Timer::Post(1.0, [] { Engine::Instance().Quit(1); });
            return;
        }
    }
    if (!_over || _quitting)
        return;
    _quitting = true;
    const std::string unfinished = Unfinished();
    if (unfinished.empty())
        Log::Info(kTag, _who + " is over; " + Purse());
    else
        Log::Error(kTag, _who + " is over, but these parts did not finish: " + unfinished);
    const int code = unfinished.empty() ? 0 : 1;
    Timer::Post(1.0, [code] { Engine::Instance().Quit(code); });
}

}  // namespace tolvaro::player
