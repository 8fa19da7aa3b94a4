#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "engine/Routine.h"
#include "player/Part.h"
#include "player/PartOutcome.h"

namespace tolvaro::player {

// How every part of a run is registered: its name in the transcript and the routine that plays
// it (a free function or a player's own member, bound to it).
struct PartEntry {
    const char* name;
    std::function<Routine(Part& part)> play;
};

// A run's parts, each registered as its entry: played by the index Add gave it, and reported in
// the order they were added.
class Parts {
  public:
    // The part's index.
    size_t Add(PartEntry entry);
    const Part& operator[](size_t index) const { return _parts[index].part; }
    size_t size() const { return _parts.size(); }
    // Plays the part to its end (Part::Play).
    Routine Play(size_t index);
    void AddOutcomes(std::vector<PartOutcome>& outcomes) const;

  private:
    struct Entry {
        Part part;
        std::function<Routine(Part& part)> play;
    };
    // A deque: a part stays where it is while more are added, as its routine refers to it.
    std::deque<Entry> _parts;
};

// The parts of their own files, played in turn on the player scene once the large events are
// over and before the island is built out, in the order they play (PartList.cpp holds the
// list).
const std::vector<PartEntry>& RegisteredParts();

}  // namespace tolvaro::player
