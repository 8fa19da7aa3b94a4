#pragma once

#include <cstdint>
#include <string>

#include "engine/Timer.h"
#include "session/ScriptedEventGames.h"

namespace tolvaro::session {

// The viking quest as the player meets it: the event's HUD icon opens its introduction, whose
// button enters the viking scene; there the player spins until the current quest is done
// (a big win on the way), claims the quest's reward in its popup and leaves by the top bar's
// back button. The scene has no player scene under it, so the part drives itself on a timer of
// its own while the viking scene shows. Every wait is bounded and names what never came.
class ScriptedViking : public ScriptedEventGame {
  public:
    static constexpr int32_t kEvent = 9103;
    static constexpr int kMaxSpins = 8;
    static constexpr double kWaitSeconds = 30;
    static constexpr double kTickSeconds = 0.1;

    std::string Name() const override { return "viking quest"; }
    bool Visit(tolvaro::PlayerScene& scene) override;
    bool Finished() const override { return _finished; }

  private:
    enum class Step { Icon, Introduce, Spin, Claim, Collect, Leave, Back, Done };

    void Tick();
    void Go(Step next, const std::string& what);
    bool Waited(const std::string& what);
    void Give(const std::string& why);
    void PlayScene();

    Step _step = Step::Icon;
    std::string _waitingFor;
    double _since = 0;
    int _spins = 0;
    int32_t _questIndex = -1;
    bool _bigWinSeen = false;
    bool _claimed = false;
    bool _finished = false;
    tolvaro::TimerHandle _timer;
};

}  // namespace tolvaro::session
