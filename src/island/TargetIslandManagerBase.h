#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "island/AttackRaidResult.h"
#include "island/IslandManagerBase.h"
#include "island/IslandObjBase.h"
#include "model/IslandData.h"
#include "model/TargetInfo.h"
#include "net/NetManager.h"

namespace tolvaro {

class QKC2S;
class Node;
class TargetIslandLoader;

// The island manager of a scene on another player's island: keeps the first target of the
// visit and the current one and the island data built from the current target's island, runs
// the scene's one request at a time, and leaves for the slot through the result card.
class TargetIslandManagerBase : public IslandManagerBase {
  public:
    enum class State { None = 0, Waiting = 1, Responded = 2, Timeout = 3 };
    static constexpr double kResponseTimeout = 10.0;
    // Another player's island is drawn up to this level.
    static constexpr int32_t kMaxBuildingLevel = 5;

    // Nothing without a target. Takes the target's island, builds it and calls back.
    virtual void initWithTarget(const std::optional<TargetInfo>& target,
                                std::function<void()> callback);
    // The same with the island the loader built from its bundle, which the manager takes
    // over together with the loader.
    void initWithTarget(const std::optional<TargetInfo>& target, TargetIslandLoader* loader,
                        std::function<void()> callback);
    // The scene has entered.
    virtual void OnShow() = 0;
    // Leaves the scene for the one before it (the slot).
    virtual void OnExit();
    // Cancels what is pending, plays the island's music again and forgets the targets.
    virtual void Release();

    State RequestState() const { return _state; }
    const std::optional<TargetInfo>& originTargetInfo() const { return _originTargetInfo; }
    const std::optional<TargetInfo>& targetInfo() const { return _targetInfo; }
    IslandData& GetIslandData() { return _islandData; }
    Node* IslandObject() const { return _islandObj.Get(); }
    bool Inited() const { return _inited; }

  protected:
    using ReplyHandler = std::function<void(const NetManager::S2CPtr&)>;

    virtual void InitIsland() {}
    // How the island's objects show it.
    virtual IslandMode Mode() const { return IslandMode::Raid; }
    // The island's buildings as the target's data says.
    void DrawIsland();
    TargetIslandLoader* Loader() const { return _loader.Get(); }
    void OnDestroy() override;

    // Sends the scene's request and enters Waiting. Only the answer to the latest request
    // reaches `onReply`; its time-out reaches `onTimeout` while the manager still waits. With
    // `spareWaiting` the waiting overlay shows when no answer has come after kSpareWaitSeconds,
    // until the answer, the time-out or the release.
    void SendRequest(const QKC2S& request, const std::string& replyName, ReplyHandler onReply,
                     std::function<void()> onTimeout, bool spareWaiting = false);
    static constexpr double kSpareWaitSeconds = 2.0;
    // Runs `fn` after `seconds`, unless the manager is released or gone first.
    void After(double seconds, std::function<void()> fn);
    // The result card, whose OK leaves the scene.
    void ShowResultThenExit(const AttackRaidResult& result);
    std::string TargetName() const;
    std::string TargetId() const;

    std::optional<TargetInfo> _originTargetInfo;
    std::optional<TargetInfo> _targetInfo;
    IslandData _islandData;
    State _state = State::None;
    bool _inited = false;
    // The reply, notice and presentation callbacks the scene hands out end with it.
    CallbackGuard _guard;

  private:
    void CancelTimers();
    void EndSpareWaiting();

    bool _exiting = false;
    uint64_t _ticket = 0;  // the request on the wire
    TimerHandles _timers;
    TimerHandle _spareWaiting;
    bool _spareWaitingShown = false;
    Handle<Node> _islandObj;
    Handle<TargetIslandLoader> _loader;
};

}  // namespace tolvaro
