#pragma once

#include <cstdint>
#include <optional>

#include "core/SceneLeaveGuard.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Tween.h"

namespace tolvaro {

class IEventParam;
class VikingQuestTopController;
class VikingSlotOperationController;
class VikingSlotOperationHelper;
class VikingSpinButton;
class VikingSpinLayer;

// The viking scene's content: it opens the top bar, wires the slot to the quest panel, counts
// up the win label, and decides whether the scene may be left (only while no viking spin
// runs; asking stops automatic spinning). While the scene is entered it is the scene guard the
// HUD's buttons and the event icons ask. When the event ends it leaves the scene once, after
// the running spin has settled.
class VikingSceneController : public Component, public SceneLeaveGuard {
  public:
    static constexpr double kCountUpSeconds = 1.2;
    static constexpr double kBigCountUpSeconds = 3.0;

    void OnShow(Node& sceneGo, int32_t activityId);
    void setVikingSlotOperationHelper(VikingSlotOperationHelper& helper);
    bool canLeaveScene() override;
    bool canChangeBet() const;
    void showProgressAnim();
    void showWheelAnim(int32_t gridIndex, int64_t bet, int32_t winRate,
                       std::optional<int64_t> coins);
    void showOver();
    void refreshRaidProtect();
    // The event is over: back to the previous scene once no spin runs (once).
    void leaveWhenSettled();
    // The slot's spin ended.
    void onSpinSettled();
    VikingQuestTopController* getTopUIController() const { return vikingTopUIController.Get(); }
    VikingSpinLayer* spinController() const { return _spinController.Get(); }
    VikingSlotOperationController* slotController() const { return _slotController.Get(); }
    VikingSpinButton* spinBtn() const { return _spinBtn.Get(); }
    Node* slotNode() const { return _slotNode.Get(); }
    Node* backgroundNode() const { return _backgroundNode.Get(); }
    Node* frontNode() const { return _frontNode.Get(); }
    Node* infoButton() const;
    int32_t activityId() const { return _activityId; }
    bool leaving() const { return _leaving; }
    void Release();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowSpinResult(IEventParam* param);
    void showResultEffect(int64_t coinValue, bool big);
    void SwitchBackOnce();

    Handle<VikingQuestTopController> vikingTopUIController;
    Handle<VikingSpinButton> _spinBtn;
    Handle<VikingSlotOperationController> _slotController;
    Handle<VikingSpinLayer> _spinController;
    Handle<Node> _slotNode;
    Handle<Node> _backgroundNode;
    Handle<Node> _frontNode;
    int32_t _activityId = 0;
    TweenHandle tweener;
    bool _leaveWhenSettled = false;
    bool _leaving = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
