#pragma once

#include <cstdint>
#include <string>

#include "merge/MergeManager.h"

namespace tolvaro::player {

// The player arranges equipment on the merge board once the island is shown: three drags that
// each make a group (three guns, four shovels, three guns of level 2), each merge sent to the
// server at once and confirmed by its reply before the next goes out, in sequence order.
class ScriptedMerges {
  public:
    void Tick();
    bool Done() const { return _done; }
    // True once the server confirmed every merge (not when the board refused one).
    bool Finished() const { return _finished; }

  private:
    static std::string FirstRows(const tolvaro::MergeManager& merge);

    bool _dragged = false;
    bool _done = false;
    size_t _waiting = 0;
    bool _finished = false;
};

}  // namespace tolvaro::player
