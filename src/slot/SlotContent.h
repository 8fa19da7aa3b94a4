#pragma once

#include <string>
#include <vector>

#include "model/HSpinResult.h"

namespace tolvaro {

// The main slot's content as its scene configures it: the normal and live-event reel sets, the
// symbol list and the pay line. The server's stops index these strips.
struct SlotContent {
    static const std::string& NormalReels();
    static const std::string& ActivityReels();
    static const std::vector<HSlotSymbol>& Symbols();
    static HSlotPayLine PayLine() { return {{1, 1, 1}, {}}; }
};

}  // namespace tolvaro
