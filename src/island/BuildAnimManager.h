#pragma once

#include <array>
#include <deque>
#include <functional>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "model/IslandData.h"

namespace tolvaro {

class BuildAnimController;
class BuildingController;
class Node;
class ObjectPool;

// The hammer-and-smoke animations of one player island manager: one per building under
// construction, queued per building type in the order they began.
class BuildAnimManager {
  public:
    static constexpr const char* BUILD_ANIM_OBJ_NAME = "BuildAnimObj";
    static constexpr const char* kTemplate = "Effect/Prefab/build_anim";

    ~BuildAnimManager();

    // Starts an animation over the building, under `animParent`; loads the template and makes
    // the pool the first time.
    void BeginAnim(Node& animParent, const BuildingController& bc);
    // Ends the oldest animation of the building's type: `onBeginFinish` when the building may
    // change (after the minimum duration on success), `onFinish` when the hammer has gone.
    // Without an animation to end (none began, or none is left for the type) both run at once,
    // so the build always finishes.
    void EndAnim(const BuildingController& bc, bool succeeded, std::function<void()> onBeginFinish,
                 std::function<void()> onFinish);
    void Release();

    size_t Running(int32_t buildingType) const;
    bool Inited() const { return _inited; }

  private:
    bool Init();

    std::array<std::deque<Handle<BuildAnimController>>, IslandData::kBuildingCount>
        _buildingAnimDict;
    TemplatePtr _template;
    Handle<ObjectPool> _buildAnimPool;
    bool _inited = false;
};

}  // namespace tolvaro
