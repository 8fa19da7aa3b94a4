#pragma once

#include <boost/json/fwd.hpp>
#include <boost/json/storage_ptr.hpp>

namespace tolvaro::pomelo {

// Memory for the JSON bodies of received messages. On the heap a 64 KB reply costs thousands
// of small allocations and as many frees; here the tree of a message is bump-allocated from
// blocks the thread keeps and reuses for the next message, and let go of all at once.
//
// Handlers see a tree only as const and only for their call, but they may copy parts of it to
// keep, and a copy takes the memory resource of what it copies. Outside a parse the resource
// takes memory from the heap and gives it back there, so such copies stay valid for as long as
// their holders keep them; the resource itself is never destroyed.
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

    // While one lives, frees through Storage() on this thread are left to the rewind: the tree
    // being destroyed lies in the arena.
    class Release {
      public:
        Release();
        ~Release();
        Release(const Release&) = delete;
        Release& operator=(const Release&) = delete;

      private:
        bool _outer;
    };
};

}  // namespace tolvaro::pomelo
