#include "player/PartList.h"

#include <utility>

// Each registered part's header, one line a part.
#include "player/ScriptedCollectIntroduction.h"

namespace tolvaro::player {

size_t Parts::Add(PartEntry entry) {
    _parts.push_back({Part(entry.name), std::move(entry.play)});
    return _parts.size() - 1;
}

Routine Parts::Play(size_t index) {
    Entry& entry = _parts[index];
    return Part::Play(entry.part, entry.play(entry.part));
}

void Parts::AddOutcomes(std::vector<PartOutcome>& outcomes) const {
    for (const Entry& entry : _parts)
        outcomes.push_back(PartOutcome::Of(entry.part));
}

const std::vector<PartEntry>& RegisteredParts() {
    // One line a part, in the order they play: {"ScriptedSomething", PlaySomething},
    static const std::vector<PartEntry> parts = {
        {"ScriptedCollectIntroduction", PlayCollectIntroduction},
    };
    return parts;
}

}  // namespace tolvaro::player
