#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "island/BuildAnimController.h"
#include "island/BuildAnimManager.h"
#include "island/IslandManagerBase.h"
#include "model/Island.h"
#include "model/IslandData.h"
#include "net/StateRequest.h"
#include "ui/PanelInterface.h"

namespace tolvaro {

class IslandProgressController;
class QKS2CBuildOrFix;

// "IslandBeAttacked": another player's attack changed one of the player's buildings.
struct IslandBeAttackedParam : IEventParam {
    int32_t BuildingType = 0;
    int32_t BuildingLevel = 0;  // the building value
    int32_t AddedStars = 0;
};

// The player's own island: builds and repairs its buildings against the server, one request on
// the wire at a time, while every queued building animates. Coins are taken only when the
// server confirms. A build answered after its time-out is booked quietly, and the building is
// not offered again while that answer may come; a build cut with the connection ends at once
// and is not sent again, since the relogin's island says what the server did. Lives on the node
// "PlayerIslandManager", which survives scene changes, and is the island panel of the player scene.
class PlayerIslandManager : public IslandManagerBase, public PanelInterface {
  public:
    enum class State { None = 0, Waiting = 1, Responded = 2, Timeout = 3 };

    // A successful build's animation from the tap to its finish when the server answers
    // within the hammer's minimum: the hammer, then the building's change and the hammer's
    // exit.
    static constexpr double kBuildAnimSeconds =
        BuildAnimController::MIN_BUILD_DURATION + BuildAnimController::kStopDelay +
        BuildAnimController::kHammerShrink + BuildAnimController::kFinishPause;
    static constexpr double kRequestTimeout = 10.0;
    static constexpr int32_t kCodeCoinsOutOfStep = 30;
    static constexpr int32_t kCodeAlreadyDone = 200;
    static constexpr int32_t kCodeSuccessWithTotals = 202;

    static PlayerIslandManager& Create();
    // The first one that woke, while it lives and is not being destroyed (else null), without a
    // walk of the scenes: the HUD and the island's entrance ask for it every frame or second.
    static PlayerIslandManager* Find();

    // Takes the island to show and build on.
    void Init(const Island& island);
    // Shows the island object built from its bundle (null: the one shown before stays) with
    // its price tags, and draws every building.
    void InitIsland(Node* islandObj);
    // Where the price tags live, over the island.
    Node* IslandCanvas() const { return _islandCanvas.Get(); }
    // The progress bar above the island, once an island has been put in place.
    IslandProgressController* progressWidget() const { return _progress.Get(); }
    const BuildAnimManager& BuildAnims() const { return _buildAnimManager; }
    IslandData& GetIslandData() { return _islandData; }
    const IslandData& GetIslandData() const { return _islandData; }

    // The price of the building's next step after any discount; -1 when it has none.
    int64_t GetCurrPrice(const BuildingData& building) const;

    // A tap on a building: repairs a damaged one; builds an intact one's next level once quick
    // building is open.
    void OnFixOrShowShop(int32_t buildingType);
    void UpgradeBuilding(int32_t buildingType, const std::string& extraInfo = {});
    void FixBuilding(int32_t buildingType, const std::string& extraInfo = {});

    State RequestState() const { return _state; }
    bool IsBuildIng() const { return _underBuildCnt > 0; }
    int UnderBuildCnt() const { return _underBuildCnt; }
    size_t QueueSize() const { return _queue.size(); }
    bool IsQueued(int32_t buildingType) const;
    // Building types whose construction mark is on (queued or still animating).
    bool IsUnderConstruction(int32_t buildingType) const;

    // Bag items of the random-building type: runs the wheel for the first one.
    void checkRandomBuilding();
    void showRandomBuildingAnim(int64_t guid, std::function<void()> callback);
    // A building the server placed while no wheel showed it: booked and drawn without a show.
    void PlaceBuilding(int32_t buildingType, int32_t value, int32_t addedStars);
    bool randomBuildingFlag = false;
    // The new player's first building is under way; input is held until it ends.
    bool GuidingFirstBuilding() const { return _guidingFirstBuilding; }

    void RefreshPriceTags();

    // Panel operations: the node is the panel; while the island shows, flying spins, gems and
    // pet items aim at the HUD's menu button.
    void show() override;
    void hide() override;
    void onPreEnter() override;
    void onEnter() override;
    void onLeave(PanelEnum nextPanel) override;
    void movePanel(float posX) override;
    void panelMoveAnim(float posX, std::function<void()> moveEnd) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Entry {
        int32_t type = 0;
        bool fix = false;
        std::string extraInfo;
        double beginTime = 0;
    };

    static RequestRules BuildOrFixRules();
    // A building whose last request timed out and may still be answered is not offered again.
    bool MayStillBeAnswered(int32_t buildingType) const;
    bool Enqueue(int32_t buildingType, bool fix, const std::string& extraInfo);
    void ProcessBuildOrFixQueue();
    void OnBuildOrFixEnded(const StateRequest::Result& result);
    void ResponseBuildOrFixed(const std::shared_ptr<QKS2CBuildOrFix>& reply);
    void BuildOrFixTimeout();
    // What a successful build or repair changes beyond the building itself: the coins, the
    // events and offers, the counts and the report; a late one quietly.
    void BookBuildOrFix(const Entry& head, const std::shared_ptr<QKS2CBuildOrFix>& reply, int code,
                        bool late);
    void BookLateBuildOrFix(const Entry& head, const std::shared_ptr<QKS2CBuildOrFix>& reply);
    void ClearBuildOrFixQueue();
    // Gives input back after the guided first building, built or not.
    void EndGuidingFirstBuilding(bool built);
    // Runs `fn` when the hammer animation that began at `beginTime` has played out.
    void AfterAnim(double beginTime, std::function<void()> fn);
    void FinishOperation(int32_t type, bool succeeded,
                         const std::shared_ptr<QKS2CBuildOrFix>& reply);
    void WriteBuildingValue(int32_t type, int32_t value);
    void OnIslandBeAttacked(IEventParam* param);
    void OnReconnectSuccess(IEventParam* param);
    // Back on the player scene, or quick building opened: a waiting random building is shown.
    void OnRefreshAndCheckRandomBuilding(IEventParam* param);
    void OnActivityEnd(IEventParam* param);
    void OnItemChanged(IEventParam* param);
    // A star flies from the island to the HUD's star counter, which then shows the stars.
    void FlyStarToHud();
    // The building's picture follows its data again.
    void RedrawBuilding(int32_t type);

    IslandData _islandData;
    std::deque<Entry> _queue;
    // Keyed by building type.
    StateRequest _buildOrFix{"QKS2CBuildOrFix", BuildOrFixRules()};
    std::array<bool, IslandData::kBuildingCount> _underConstruction{};
    State _state = State::None;
    int _underBuildCnt = 0;
    bool _guidingFirstBuilding = false;
    bool _welcomeShown = false;  // the island's welcome runs once per island shown
    TimerHandles _timers;
    BuildAnimManager _buildAnimManager;
    Handle<Node> _islandCanvas;
    Handle<IslandProgressController> _progress;
    // The reply, time-out and wheel callbacks it hands out end with it.
    CallbackGuard _guard;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
