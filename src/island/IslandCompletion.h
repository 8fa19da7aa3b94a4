#pragma once

#include <functional>
#include <memory>

namespace tolvaro {

class PlayerIslandManager;
class QKS2CBuildOrFix;

// From the build reply that completed an island to the player standing on the next one:
// bookkeeping at once, then the finish popup (which loads the next island), the island map,
// the new-island reward and finally "OnGoToNextIsland".
class IslandCompletion {
  public:
    static constexpr double kFinishPopupDelay = 1.2;
    static constexpr double kAfterMapDelay = 1.0;
    static constexpr double kNewIslandFlagSeconds = 0.5;

    static void Start(std::shared_ptr<QKS2CBuildOrFix> reply, PlayerIslandManager& manager);
    // Forbids input for a moment, then runs `then`.
    static void ShowNewIslandFlag(std::function<void()> then);
};

}  // namespace tolvaro
