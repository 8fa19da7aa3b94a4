#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"

namespace tolvaro::player {

// Reads every screen the run meets as a player would, once it has settled: a label that is on
// screen but shows nothing, or shows a key the shipped table lacks, is logged as an error
// (once per screen and label over the run), so the run's verdict names it. Asked every frame
// by the run.
class ShownTexts {
  public:
    void Tick();

  private:
    static constexpr double kSettleSeconds = 1.5;
    static constexpr double kEverySeconds = 0.5;
    struct Seen {
        Handle<Node> screen;
        double since = 0;
        bool read = false;
    };
    void Read(const Node& screen);

    std::vector<Seen> _seen;
    std::set<std::string> _logged;
    double _nextLook = 0;
};

}  // namespace tolvaro::player
