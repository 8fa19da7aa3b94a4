#pragma once

#include <cstddef>

namespace tolvaro::pomelo {

// How much one connection may hold received but not yet handled. Packages are handled one per
// fixed step (50 a second); a server that sends faster than that for long is broken or hostile,
// and past either bound the connection is closed with an error instead of growing without end.
struct ReceiveQueueLimit {
    // Twenty seconds of fixed steps.
    size_t maxPackages = 1000;
    // Whole packages, headers included; room for a few packages of the largest body accepted.
    size_t maxBytes = 16 * 1024 * 1024;
};

}  // namespace tolvaro::pomelo
