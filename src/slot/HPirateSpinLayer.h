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
#include "slot/reels/SlotReels.h"
#include "slot/reels/SpinningEffect.h"

namespace tolvaro {

class IEventParam;
class QKS2CSpin;
class SpinButton;

// The main slot's spin: takes the bet, starts the reels, sends the spin with its sequence
// number, applies the server's reply (or a failure), gives the reels their stops, draws the
// three reels of five rows from pooled symbol objects, and settles the outcome once reel 2
// rests. The server decides every outcome.
class HPirateSpinLayer : public Component {
  public:
    enum class NetState { Waiting = 0, TimeOut = 1, Response = 2 };

    static constexpr int kReelCount = 3;
    static constexpr double WAIT_RESPONSE_TIMEOUT = 10.0;
    static constexpr double kRecoverSpinsTimeout = 4.0;
    // The error code whose text a time-out shows.
    static constexpr int kTimeoutErrorCode = 90008;

    // Configured on the scene object.
    float reelWidth = 2.0f;
    float areaWidth = 6.6f;
    float rowHeight = 1.5f;
    int curveTypeOfLastCol = -1;  // -1: chosen per spin; 0..3: always that stop
    AnimationCurve _easingCurve;
    AnimationCurve _drumNoEasingCurve;
    AnimationCurve _drumEasingCurve;
    AnimationCurve _drumModeCurve;
    std::vector<HSlotSymbol> symbolList;
    HSlotPayLine payLine{{1, 1, 1}, {}};
    std::string slotCenter = "slotCenter";
    std::string coinKingCenter = "coinKingCenter";
    std::string coinAnimCenter = "coinAnimCenter";

    static constexpr int viewRowCount = 5;
    static constexpr int centerRow = 2;
    static constexpr int centerCol = 1;
    static constexpr int spinningRowCountPerSecond = 32;
    static constexpr float spinningDurationBase = 0.75f;
    static constexpr float spinningDurationIncPerReel = 0.5f;

    // Called from the button and the slot manager.
    void Spin();
    void StartSpin();
    void AutoSpin();
    void StopAutoSpin();
    bool CanSpin() const;
    static bool CanAutoSpin();
    HSlotState getSlotState() const { return slotState; }
    bool isAutoSpin() const { return _autoSpin; }
    NetState netState() const { return _netState; }
    void SetSpinButton(SpinButton* button);
    SpinButton* spinButton() const { return m_spinButton.Get(); }
    SlotReels* reels() const { return _reels; }

    void resetReelConfig(bool isActivity);
    void resetActivitySymbolObjPool();
    void ResetIslandSymbolObjPool();

    // The reply handler; also registered for pushes of the reply type.
    void OnReceiveServerResult(const std::shared_ptr<QKS2C>& reply);
    void OnRequestTimeout();

    // Settlement.
    void ShowSpinResult();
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
    int lastReelCurveType() const { return _lastReelCurveType; }
    // The symbol shown on view row `v` (0 bottom .. 4 top) of reel `col`.
    int ShownSymbolId(int col, int v) const;
    bool ShownBlurred(int col, int v) const;
    const std::vector<int>& stopOrder() const { return _stopOrder; }
    size_t PooledCount(const std::string& key) const;
    Node* ShownNode(int col, int v) const;
    bool IsRecoveringSpins() const { return _recoveringSpins; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct Cell {
        Node* node = nullptr;
        int symbolId = 0;
        bool blurred = false;
    };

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

    // Reel view.
    void BuildPlans();
    void BuildView();
    void FillPool();
    void MoveReel(int col, float d);
    void StopReel(int col);
    void LayoutReel(int col);
    void DrawCell(int col, int modelRow, int symbolId, bool blurred);
    void RedrawReel(int col);
    void SetBlur(int col, bool blurred);
    std::string SpriteOf(int symbolId, bool blurred) const;
    Node* TakeSymbolObject(int symbolId, bool blurred);
    void ReturnSymbolObject(Node* node);
    void RedrawSharpSymbol(int symbolId);
    void StartReelSound(int col);
    void StopReelSound(int col);
    void StopAllReelSounds();

    HSlotState slotState = HSlotState::ready;
    NetState _netState = NetState::Waiting;
    int64_t net_start_time = 0;
    bool _spinResultReceived = false;
    std::optional<HSpinResult> _spinResult;
    std::optional<Item> coinBoomItem;
    std::optional<TargetInfo> _raidTarget;
    bool _autoSpin = false;
    TimerHandle _settleTimer;
    bool isActivityValueChange = false;
    int _lastReelCurveType = -1;
    bool _recoveringSpins = false;
    bool _started = false;

    SlotReels* _reels = nullptr;
    std::array<SpinningEffect, kReelCount> _spinningEffects{SpinningEffect(0), SpinningEffect(1),
                                                            SpinningEffect(2)};
    Handle<SpinButton> m_spinButton;

    float reelGap = 0;
    std::array<float, kReelCount> spinningDistances{};
    std::array<int, kReelCount> spinningRowCounts{};
    std::array<int, kReelCount> spinningRowLimits{};
    std::array<bool, kReelCount> reelStopFlags{};
    std::array<bool, kReelCount> _blurFlags{};
    std::array<int, kReelCount> reelAudioIds{-1, -1, -1};
    std::array<std::array<Cell, viewRowCount>, kReelCount> spinSymbols{};
    std::map<std::string, std::deque<Node*>> _symbolObjPool;
    std::map<int, HSlotSymbol> idSymbolPairs;
    std::vector<int> _stopOrder;
    Node* _poolRoot = nullptr;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
