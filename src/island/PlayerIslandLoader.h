#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "island/Island.h"

namespace tolvaro {

// Loads the player's island and its slot, or the coming-soon island after the last one. Lives
// on its own node "PlayerIslandLoader"; Release frees what it loaded.
class PlayerIslandLoader : public Component {
  public:
    static constexpr const char* kComingSoon = "coming_soon";

    static PlayerIslandLoader& Create();

    // Reports onFinished(true) on a later frame, once the island and its slot are built;
    // onFinished(false) for an island whose name cannot name island files.
    void LoadPlayerIsland(const std::optional<Island>& island,
                          std::function<void(bool)> onFinished);
    // Reports onFinished on a later frame, once the coming-soon island is built.
    void LoadComingSoon(std::function<void()> onFinished);
    void Release();

    bool IslandLoaded() const { return _islandLoaded; }
    bool ComingSoonLoaded() const { return _comingSoonLoaded; }
    const std::string& IslandName() const { return _islandName; }

  private:
    Routine Load(std::function<void()> done);

    bool _islandLoaded = false;
    bool _comingSoonLoaded = false;
    std::string _islandName;
};

}  // namespace tolvaro
