#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/IslandData.h"

namespace tolvaro {

class BuildingLevelProperty;
class IslandController;
class Node;
class QKTargetIslandLoadingController;

// What the player's and the target islands' loaders share: whether an island's bundles are in
// the cache, the cached building pictures put on a built island, and the loading popup, which
// opens only when a download takes longer than a second (input is held meanwhile).
class IslandLoaderBase : public Component {
  public:
    static constexpr double kShowLoadingDelay = 1.0;

    // True when the island's template (or, with `isSlot`, its slot template) is not cached.
    virtual bool CheckNeedDownloadIsland(bool isSlot);
    virtual void InitIslandTextures(IslandController* ctrl, std::function<void()> initTexturesOver);
    virtual std::vector<BuildingLevelProperty*> GetNecessaryProperties(IslandController& ctrl) = 0;
    virtual void Release();
    virtual void ShowLoading(bool wait);
    virtual void HideLoading();

    // The built island, handed over once (the caller puts it where it belongs).
    Node* ObtainIslandObj();
    const IslandData& GetIslandData() const { return _islandData; }
    const std::string& IslandName() const { return _islandName; }
    bool TextureInited() const { return _textureInited; }
    QKTargetIslandLoadingController* LoadingPopup() const { return _loadingCtrl.Get(); }
    bool LoadingPending() const { return _showLoadingTimer.IsActive(); }

  protected:
    void OnDestroy() override;
    // Builds a loaded template under the loader, reset and hidden; null without a template.
    Node* BuildHidden(const TemplatePtr& prefab);
    // Builds the island template as the loader's island object; its controller, or null.
    IslandController* BuildIsland(const TemplatePtr& prefab);
    void SetLoadingProgress(float progress);
    // Asks the download manager for the island's resources (all of them, or with island data
    // those of its buildings as they stand) behind the delayed loading popup; `then` runs once
    // the request ended, whatever its result: loading goes on with what the cache holds.
    void DownloadIsland(int32_t islandId, const IslandData* islandData, bool isAttack,
                        std::function<void()> then);

    IslandData _islandData;
    Handle<Node> _islandObj;
    std::string _islandName;
    Handle<QKTargetIslandLoadingController> _loadingCtrl;
    TimerHandle _showLoadingTimer;
    bool _textureInited = false;
    bool _inputHeld = false;

  private:
    void OpenLoading();
    void HoldInput(bool hold);
};

}  // namespace tolvaro
