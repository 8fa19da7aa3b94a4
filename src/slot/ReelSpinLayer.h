#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/HSpinResult.h"
#include "slot/reels/SlotReels.h"
#include "slot/reels/SpinningEffect.h"

namespace tolvaro {

class ReelSpinButton;

// Three reels of five visible rows turning on the slot's reel model: what every slot that spins
// these reels shares. It holds the spin state and the auto-spin switch, turns the reels each
// frame through their spinning plans, fits the plans to the server's stops once they are known,
// draws each reel from its strip, plays the reel sounds, and hands over to ShowSpinResult() once
// every reel rests. A slot says how a spin starts and what its outcome does; how a symbol is
// drawn (pooled objects or one object a cell) is its own too.
class ReelSpinLayer : public Component {
  public:
    enum class NetState { Waiting = 0, TimeOut = 1, Response = 2 };

    static constexpr int kReelCount = 3;
    static constexpr int viewRowCount = 5;
    static constexpr int centerRow = 2;
    static constexpr int centerCol = 1;
    static constexpr int spinningRowCountPerSecond = 32;
    static constexpr float spinningDurationBase = 0.75f;
    static constexpr float spinningDurationIncPerReel = 0.5f;
    static constexpr float easeStayDuration = 0.15f;
    static constexpr double WAIT_RESPONSE_TIMEOUT = 10.0;
    // The error code whose text a time-out shows.
    static constexpr int kTimeoutErrorCode = 90008;

    // Configured on the scene object.
    float reelWidth = 2.0f;
    float areaWidth = 6.6f;
    float rowHeight = 1.5f;
    int curveTypeOfLastCol = -1;  // -1: chosen per spin; 0..3: always that stop
    AnimationCurve easingCurve;
    AnimationCurve drumNoEasingCurve;
    AnimationCurve drumEasingCurve;
    AnimationCurve drumModeCurve;
    std::vector<HSlotSymbol> symbolList;
    HSlotPayLine payLine{{1, 1, 1}, {}};

    // A press: stops auto spin when it runs, else spins once.
    void Spin();
    virtual void StartSpin() = 0;
    void AutoSpin();
    void StopAutoSpin();
    virtual bool CanSpin() const = 0;
    bool isAutoSpin() const { return _autoSpin; }
    HSlotState getSlotState() const { return slotState; }
    NetState netState() const { return _netState; }
    SlotReels* reels() const { return _reels; }

    // What tests and the scripted session read.
    int lastReelCurveType() const { return _lastReelCurveType; }
    // The symbol shown on view row `v` (0 bottom .. 4 top) of reel `col`.
    int ShownSymbolId(int col, int v) const;
    bool ShownBlurred(int col, int v) const;
    Node* ShownNode(int col, int v) const;
    const std::vector<int>& stopOrder() const { return _stopOrder; }

  protected:
    struct Cell {
        Node* node = nullptr;
        int symbolId = 0;
        bool blurred = false;
    };

    void Update() override;
    void OnDisable() override;

    // Called once all reels rest; the slot settles its outcome.
    virtual void ShowSpinResult() = 0;
    // Shows `symbolId` in model row `modelRow` of reel `col`.
    virtual void DrawCell(int col, int modelRow, int symbolId, bool blurred) = 0;
    // The picture of a symbol: the configured one, else the one named after its id.
    virtual std::string SpriteOf(int symbolId, bool blurred) const;

    // Binds the button's press and hold to this layer.
    void BindSpinButton(ReelSpinButton* button);
    // Indexes the symbols, fills in the curves not configured and builds the spinning plans.
    void PrepareReels();
    // Draws the random rest the reels show before their first spin.
    void BuildView();
    // Puts every reel back to its start for a new spin.
    void ResetReelsForRound();
    // The last reel's stop: on the server's result the one configured, else a teasing one
    // when the first two stops match; a fallback result always stops plainly.
    int ChooseStopType(bool fromServer) const;
    // Fits the spinning plans so that every reel ends on its target.
    void PlanStops(int stopType);
    void RedrawReel(int col);
    void StartReelSound(int col);
    void StopReelSound(int col);
    void StopAllReelSounds();

    HSlotState slotState = HSlotState::ready;
    NetState _netState = NetState::Waiting;
    bool _autoSpin = false;
    // The pause before the next automatic spin.
    TimerHandle _settleTimer;
    int _lastReelCurveType = -1;
    bool _started = false;
    SlotReels* _reels = nullptr;
    Handle<ReelSpinButton> _spinButton;
    std::array<std::array<Cell, viewRowCount>, kReelCount> spinSymbols{};
    std::map<int, HSlotSymbol> idSymbolPairs;

  private:
    void BuildPlans();
    void MoveReel(int col, float d);
    void StopReel(int col);
    void LayoutReel(int col);
    void SetBlur(int col, bool blurred);

    float reelGap = 0;
    std::array<SpinningEffect, kReelCount> _spinningEffects{SpinningEffect(0), SpinningEffect(1),
                                                            SpinningEffect(2)};
    std::array<float, kReelCount> spinningDistances{};
    std::array<int, kReelCount> spinningRowCounts{};
    std::array<int, kReelCount> spinningRowLimits{};
    std::array<bool, kReelCount> reelStopFlags{};
    std::array<bool, kReelCount> _blurFlags{};
    std::array<int, kReelCount> reelAudioIds{-1, -1, -1};
    std::vector<int> _stopOrder;
};

}  // namespace tolvaro
