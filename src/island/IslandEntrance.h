#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

class IEventParam;
class PlayerIslandManager;
class PlayerScene;
class RedPointController;

// The HUD's island button ("Bar/BuildButton"): a red badge counting the buildings the coins pay
// for now, and on the first two islands, while the player stands on the island panel and can
// pay for a building, a pointing hand over that building after a short wait.
class IslandEntrance : public Component {
  public:
    static constexpr const char* kHolderPath = "Bar/BuildButton/RedPointHolder";
    static constexpr int kGuideMaxIsland = 2;
    static constexpr double kCheckInterval = 1.0;
    static constexpr double kGuideWait = 1.0;

    Handle<RedPointController> redPoint;
    Handle<Node> redPointParent;

    // Attaches the entrance to the HUD's island button (once) for the player scene whose island
    // it counts; null when the HUD has none.
    static IslandEntrance* AttachTo(Node& hud, PlayerScene& scene);
    // The entrance of the open HUD, or null.
    static IslandEntrance* Find();

    // The scene is going: the entrance counts nothing until a scene attaches it again.
    void Forget(const PlayerScene& scene);
    void Refresh();
    void showRedPoint(bool show);
    // Hides the hand and starts both waits again `delay` seconds from now.
    void ResetWeakGuide(double delay);
    bool CanWeakGuide() const;

    int Shown() const { return _shown; }
    bool showingWeakGuide() const { return _showingWeakGuide; }
    Node* weakGuideObj() const { return _weakGuideObj.Get(); }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnItemChanged(IEventParam* param);
    void OnNextIsland(IEventParam*);
    void ShowWeakGuide();
    PlayerIslandManager* Island() const;
    // The building types of the player's island whose current price the coins pay (none
    // without a profile).
    static std::vector<int32_t> AffordableBuildings();

    PlayerScene* _scene = nullptr;
    int _shown = 0;
    Handle<Node> _weakGuideObj;
    bool _showingWeakGuide = false;
    double checkWeakGuideTime = 0;
    double beginWaitGuideTime = 0;
    bool waitingForGuide = false;
    ScopedConnections _connections;
    ScopedConnection _fixBuilding;
};

}  // namespace tolvaro
