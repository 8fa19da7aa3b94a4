#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "island/IslandLoaderBase.h"
#include "model/Island.h"

namespace tolvaro {

class IslandController;

// Loads the player's island and its slot from their bundles, downloading them first when they
// are not cached (behind the delayed loading popup), or the coming-soon island after the last
// one. Lives on its own node "PlayerIslandLoader", which survives scene loads; what it built
// is handed over once each.
class PlayerIslandLoader : public IslandLoaderBase {
  public:
    static constexpr const char* kComingSoon = "coming_soon";

    static PlayerIslandLoader& Create();

    // Reports onFinished(true) on a later frame once island and slot are built from what the
    // cache holds (a failed download is logged, not reported); onFinished(false) for an
    // island whose name cannot name island files.
    void LoadPlayerIsland(const std::optional<Island>& island,
                          std::function<void(bool)> onFinished);
    // Reports onFinished on a later frame, once the coming-soon island is built.
    void LoadComingSoon(std::function<void()> onFinished);

    Node* ObtainSlotObj();
    SpriteAtlasPtr ObtainIslandShopIconAtlas();
    Node* ObtainComingSoonIslandObj();
    std::vector<BuildingLevelProperty*> GetNecessaryProperties(IslandController& ctrl) override;
    void Release() override;

    bool IslandLoaded() const { return _islandLoaded; }
    bool ComingSoonLoaded() const { return _comingSoonLoaded; }
    int32_t IslandId() const { return _islandId; }
    IslandController* GetIslandController() const { return _islandController.Get(); }

  private:
    void Download(std::function<void()> then);
    void _LoadIsland(std::function<void()> then);
    void LoadSlot(std::function<void()> then);
    void _LoadSlot(std::function<void()> then);

    Handle<Node> _slotObj;
    Handle<Node> _comingSoonIslandObj;
    SpriteAtlasPtr _islandShopIconAtlas;
    Handle<IslandController> _islandController;
    int32_t _islandId = 0;
    bool _islandLoaded = false;
    bool _comingSoonLoaded = false;
};

}  // namespace tolvaro
