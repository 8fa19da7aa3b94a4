#pragma once

#include <functional>
#include <vector>

#include "profile/HPlayer.h"

namespace tolvaro {

// The player's social-network friends. Until a friend service is installed the list is empty.
class FriendList {
  public:
    using Callback = std::function<void(std::vector<HPlayer>)>;
    using Provider = std::function<void(Callback)>;

    static Provider& provider();
    // Calls back with the friends (at once with none when no provider is installed).
    static void Fetch(Callback callback);
};

}  // namespace tolvaro
