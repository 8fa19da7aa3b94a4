#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "island/IslandData.h"
#include "island/TargetInfo.h"

namespace tolvaro {

// The island manager of a scene on another player's island: keeps the first target of the
// visit and the current one, and the island data built from the current target's island.
class TargetIslandManagerBase : public Component {
  public:
    enum class State { None = 0, Waiting = 1, Responded = 2, Timeout = 3 };
    static constexpr double kResponseTimeout = 10.0;

    // Nothing without a target. Takes the target's island, builds it and calls back.
    virtual void initWithTarget(const std::optional<TargetInfo>& target,
                                std::function<void()> callback);
    // The scene has entered.
    virtual void OnShow() = 0;
    // Leaves the scene for the one before it (the slot).
    virtual void OnExit();
    virtual void Release();

    State RequestState() const { return _state; }
    const std::optional<TargetInfo>& originTargetInfo() const { return _originTargetInfo; }
    const std::optional<TargetInfo>& targetInfo() const { return _targetInfo; }
    IslandData& GetIslandData() { return _islandData; }
    bool Inited() const { return _inited; }

  protected:
    virtual void InitIsland() {}
    void SetState(State s) { _state = s; }

    std::optional<TargetInfo> _originTargetInfo;
    std::optional<TargetInfo> _targetInfo;
    IslandData _islandData;
    State _state = State::None;
    bool _inited = false;
    bool _exiting = false;
};

}  // namespace tolvaro
