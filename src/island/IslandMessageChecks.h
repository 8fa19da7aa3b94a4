#pragma once

#include <cstdint>
#include <functional>

namespace tolvaro {

// The island messages' steps of the check queues. Each calls `next` exactly once, when its
// popup closes or at once when it has nothing to show.

// The island news after login, while there is news.
void CheckIslandMessages(std::function<void()> next);
// The turtle's defence of the island that the messages brought, with `petCoins` it saved.
// The result is taken before the popup opens, so a second look meanwhile shows nothing.
void CheckPetDefenseResult(int32_t petCoins, std::function<void()> next);

}  // namespace tolvaro
