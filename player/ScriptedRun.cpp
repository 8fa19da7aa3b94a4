#include "player/ScriptedRun.h"

#include "player/NewbieSession.h"
#include "player/Session.h"

namespace tolvaro::player {

namespace {

// Any run with Done and Unfinished, held as a ScriptedRun.
template <class T>
class HeldRun final : public ScriptedRun {
  public:
    bool Done() const override { return _run.Done(); }
    std::string Unfinished() const override { return _run.Unfinished(); }

  private:
    T _run;
};

}  // namespace

std::unique_ptr<ScriptedRun> StartScriptedRun(std::string_view name) {
    if (name == "main")
        return std::make_unique<HeldRun<Session>>();
    if (name == "newbie")
        return std::make_unique<HeldRun<NewbieSession>>();
    return nullptr;
}

}  // namespace tolvaro::player
