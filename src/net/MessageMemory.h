#pragma once

#include <boost/json/fwd.hpp>
#include <boost/json/storage_ptr.hpp>

namespace tolvaro::pomelo {

// Memory for the JSON bodies of received messages. On the heap a 64 KB reply costs thousands
// of small allocations and as many frees; here the tree of a message is bump-allocated from
// blocks the thread keeps and reuses for the next message, and let go of all at once, without
// a walk of the tree.
//
// Handlers see a tree only as const and only for their call, but they may copy parts of it to
// keep, and a copy takes the memory resource of what it copies. Outside a parse the resource
// takes memory from the heap and gives it back there, so such copies stay valid for as long as
// their holders keep them and are freed as usual; the resource itself is never destroyed. (So
// the resource is not one whose frees may be skipped: that would leak every kept copy.)
class MessageMemory {
  public:
    // What received trees are parsed with.
    static boost::json::storage_ptr Storage();

    // A tree alive in this thread's arena, from its parse to its release. The arena is rewound
    // for the next message when the last one ends.
    class Hold {
      public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // While one lives, allocations through Storage() on this thread come from the arena (and
    // frees are left to the rewind). Only inside a Hold.
    class Parse {
      public:
        Parse();
        ~Parse();
        Parse(const Parse&) = delete;
        Parse& operator=(const Parse&) = delete;

      private:
        bool _outer;
    };

    // Ends the tree of a received message, leaving it null. One parsed through Storage() inside
    // a Parse lies wholly in the arena (a container's parts always share its memory): it is
    // dropped without visiting its parts, and its memory goes back with the rewind of the Hold
    // it was parsed in, which must still live. A tree of other memory (a body decoded from
    // proto) is destroyed as usual. Never for a copy made outside a parse.
    static void LetGo(boost::json::value& tree);
};

}  // namespace tolvaro::pomelo
