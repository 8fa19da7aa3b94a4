#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"

namespace tolvaro::player {

// Reads every screen the run meets as a player would, once it has settled: a label that is on
// screen but shows nothing, or shows a key the shipped table lacks, is logged as an error
// (once per screen and label over the run), so the run's verdict names it. Asked every frame
// by the run while Due; a large screen is read over a few frames.
class ShownTexts {
  public:
    // True while a read goes on or the next look at the layers is due.
    bool Due() const;
    void Tick();

  private:
    static constexpr double kSettleSeconds = 1.5;
    static constexpr double kEverySeconds = 0.5;
    // The nodes one frame reads at most.
    static constexpr size_t kNodesPerFrame = 64;
    struct Seen {
        Handle<Node> screen;
        double since = 0;
        bool read = false;
    };
    struct Visit {
        Handle<Node> node;
        size_t depth = 0;
    };
    // Notes the screens on the layers and queues those that have settled for their read.
    void Look(double now);
    // Reads on through the queued screens, depth first, up to kNodesPerFrame nodes.
    void ReadOn();
    // The label's path from its screen, for the error line.
    std::string TrailPath() const;

    // The layers, each held once found.
    std::vector<Handle<Node>> _layers;
    std::vector<Seen> _seen;
    std::vector<Handle<Node>> _toRead;
    // The read's nodes still to visit (the next one last) and the path to the one visited.
    std::vector<Visit> _visits;
    std::vector<Handle<Node>> _trail;
    std::set<std::string> _logged;
    double _nextLook = 0;
};

}  // namespace tolvaro::player
