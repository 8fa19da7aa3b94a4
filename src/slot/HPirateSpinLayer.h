#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "model/HSpinResult.h"
#include "model/Item.h"
#include "net/NetManager.h"
#include "slot/ReelSpinLayer.h"

namespace tolvaro {

class IEventParam;
class QKS2CSpin;
class SpinButton;

// The main slot's spin: takes the bet, starts the reels, sends the spin with its sequence
// number, applies the server's reply (or a failure), gives the reels their stops, draws the
// three reels of five rows from pooled symbol objects, and settles the outcome once reel 2
// rests. The server decides every outcome.
class HPirateSpinLayer : public ReelSpinLayer {
  public:
    static constexpr double kRecoverSpinsTimeout = 4.0;

    std::string slotCenter = "slotCenter";
    std::string coinKingCenter = "coinKingCenter";
    std::string coinAnimCenter = "coinAnimCenter";

    // Called from the button and the slot manager.
    void StartSpin() override;
    bool CanSpin() const override;
    static bool CanAutoSpin();
    void SetSpinButton(SpinButton* button);
    // Only SetSpinButton() sets the button, so it is the slot's own kind.
    SpinButton* spinButton() const;

    void resetReelConfig(bool isActivity);
    void resetActivitySymbolObjPool();
    void ResetIslandSymbolObjPool();

    // The reply handler; also registered for pushes of the reply type.
    void OnReceiveServerResult(const std::shared_ptr<QKS2C>& reply);
    void OnRequestTimeout();

    // Settlement.
    void onSlotItemAnimEnd(IEventParam* param);
    void FinishSettle();
    // The tutorial's hand at the spin button while the player is a newbie.
    void WeakGuideSpin();
    // The tutorial's hole over `width` x `height` world units around the named child (the
    // layer itself when it has none).
    void GuideArea(const std::string& anchor, float width, float height);
    void showActivityValueChanged();

    // What tests and the scripted session read.
    const std::optional<HSpinResult>& spinResult() const { return _spinResult; }
    size_t PooledCount(const std::string& key) const;
    bool IsRecoveringSpins() const { return _recoveringSpins; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowSpinResult() override;
    void DrawCell(int col, int modelRow, int symbolId, bool blurred) override;
    // Event symbols come from the running event, the island's own from its slot atlas.
    std::string SpriteOf(int symbolId, bool blurred) const override;

  private:
    void InitRoundData();
    void SendSpinRequest();
    // The answer to this layer's own request; pushes go to OnReceiveServerResult.
    void OnSpinAnswer(const std::shared_ptr<QKS2C>& reply);
    void handleErrorSpinResult(const std::string& errorMsg, int64_t spins, int64_t recoverTime,
                               bool askServer);
    void HandleSpinResult(const std::shared_ptr<QKS2CSpin>& reply, bool fromServer);
    void RecoverSpinsFromServer();
    void logSpinEvent(const QKS2CSpin& reply);
    void SettleAttack();
    void SettleRaid();

    // The pooled symbol objects.
    void FillPool();
    Node* TakeSymbolObject(int symbolId, bool blurred);
    void ReturnSymbolObject(Node* node);
    void RedrawSharpSymbol(int symbolId);

    int64_t net_start_time = 0;
    bool _spinResultReceived = false;
    std::optional<HSpinResult> _spinResult;
    std::optional<Item> coinBoomItem;
    std::optional<TargetInfo> _raidTarget;
    bool isActivityValueChange = false;
    bool _recoveringSpins = false;

    std::map<std::string, std::deque<Node*>> _symbolObjPool;
    Node* _poolRoot = nullptr;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
