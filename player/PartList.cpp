#include "player/PartList.h"

// Each registered part's header, one line a part.
#include "player/ScriptedCollectIntroduction.h"

namespace tolvaro::player {

const std::vector<PartEntry>& RegisteredParts() {
    // One line a part, in the order they play: {"ScriptedSomething", PlaySomething},
    static const std::vector<PartEntry> parts = {
        {"ScriptedCollectIntroduction", PlayCollectIntroduction},
    };
    return parts;
}

}  // namespace tolvaro::player
