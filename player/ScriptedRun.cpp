/*
 * Maps a session name to a run that starts playing as it is built. StartScriptedRun picks the
 * concrete run and, for the shorter sessions, its title and its list of parts. HeldRun wraps that
 * run, so the caller owns it through a unique_ptr and sees nothing but the ScriptedRun interface.
 */
#include "player/ScriptedRun.h"

#include "player/GuestLogin.h"
#include "player/ScriptedBetGuide.h"
#include "player/ScriptedNewbieGuides.h"
#include "player/ScriptedPetGuide.h"
#include "player/ScriptedWildCardEntry.h"
#include "player/Session.h"
#include "player/ShortRun.h"

namespace tolvaro::player {

namespace {

// Any run with Done and Unfinished, held as a ScriptedRun.
template <class T>
class HeldRun final : public ScriptedRun {
  public:
    // Arguments go straight to T's constructor. A bare braced list can't be deduced through this
    // pack, which is why the part lists below spell out std::vector<PartEntry>.
    template <class... A>
    explicit HeldRun(A&&... args) : _run(std::forward<A>(args)...) {}
    bool Done() const override { return _run.Done(); }
    std::string Unfinished() const override { return _run.Unfinished(); }
    std::vector<PartOutcome> Outcomes() const override { return _run.Outcomes(); }
    std::string Cause() const override { return _run.Cause(); }

  private:
    T _run;
};

}  // namespace

// The match is exact and case-sensitive: "Main" yields null, so the caller has to test the result
// before using it.
std::unique_ptr<ScriptedRun> StartScriptedRun(std::string_view name) {
    if (name == "main")
        return std::make_unique<HeldRun<Session>>();
    if (name == "newbie")
        return std::make_unique<HeldRun<ShortRun>>(
            "the new player's session",
            std::vector<PartEntry>{{"ScriptedGuestLogin", PlayGuestLogin},
                                   {"ScriptedNewbieGuides", PlayNewbieGuides}});
    if (name == "returning")
        return std::make_unique<HeldRun<ShortRun>>(
            "the returning player's session",
            std::vector<PartEntry>{{"ScriptedGuestLogin", PlayGuestLogin},
                                   {"ScriptedPetGuide", PlayPetGuide},
                                   {"ScriptedWildCardEntry", PlayWildCardEntry},
                                   {"ScriptedBetGuide", PlayBetGuide}});
    return nullptr;
}

}  // namespace tolvaro::player
