#pragma once

#include <cstdint>

namespace tolvaro {

class ActivityType {
  public:
    // Order of event icons in the right-edge column, highest first: the collect events, the
    // tournament above them, the rest by type.
    static int32_t getPriority(int32_t type) {
        if (type == 1 || type == 2)
            return 500;
        if (type == 3)
            return 1000;
        return 100 - type;
    }
};

}  // namespace tolvaro
