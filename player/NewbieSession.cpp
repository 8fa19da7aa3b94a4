/*
 * Starts the guides' routine on construction, then looks at the end of each frame whether it has
 * ended, logs the outcome once and posts the engine's quit.
 */
#include "player/NewbieSession.h"

#include "engine/Log.h"
#include "engine/Timer.h"
#include "player/ScriptedNewbieGuides.h"
#include "player/SessionView.h"

namespace tolvaro::player {

NewbieSession::NewbieSession() {
    _hook = Engine::Instance().AddHook(Engine::Phase::EndOfFrame, [this] { EndOfFrame(); });
    _routines.StartRoutine(Part::Play(_guides, PlayNewbieGuides(_guides)));
}

NewbieSession::~NewbieSession() {
    // The hook's callback captures this object, so it must not outlive it.
    Engine::Instance().RemoveHook(_hook);
}

std::string NewbieSession::Unfinished() const {
    return _guides.Finished() ? std::string() : _guides.Name();
}

void NewbieSession::EndOfFrame() {
    // The hook stays registered during the second before the quit; the flag keeps it from posting
    // another.
    if (!Done() || _quitting)
        return;
    _quitting = true;
    const std::string unfinished = Unfinished();
    if (unfinished.empty())
        Log::Info(kTag, "the new player's session is over; " + Purse());
    else
        Log::Error(kTag, "the new player's session is over, but these parts did not finish: " +
                             unfinished);
    const int code = unfinished.empty() ? 0 : 1;
    Timer::Post(1.0, [code] { Engine::Instance().Quit(code); });
}

}  // namespace tolvaro::player
