#pragma once

#include <array>
#include <boost/json/object.hpp>
#include <cstdint>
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
#include "engine/ui/Widgets.h"
#include "model/HSpinResult.h"
#include "model/QuestSpinResult.h"
#include "net/NetManager.h"
#include "slot/reels/SlotReels.h"
#include "slot/reels/SpinningEffect.h"

namespace tolvaro {

class IEventParam;
class QKS2CQuestSpin;
class VikingQuestActivity;
class VikingSceneController;
class VikingSpinButton;

// The viking quest's slot: three reels of five rows on the main slot's reel model, paid with
// the chosen bet in coins. A spin takes the bet, sends "questSpin" with the quest sequence
// number and stops the reels on the server's targets; the outcome pays a coin multiple of the
// bet or hands the bonus wheel to the scene, and the spin ends when the scene raises
// "VikingSlotAnimEnd". A reply is taken once, for the spin that sent it: a reply (success or
// refusal) for an older sequence number, after the time-out or a second time is dropped. A
// refusal stops the reels on the losing line and gives the bet back; after a time-out the
// client cannot know whether the spin was played, so it asks the server for its coins instead.
class VikingSpinLayer : public Component, public TemplateComponent {
  public:
    enum class NetState { Waiting = 0, TimeOut = 1, Response = 2 };
    enum class SlotType { ClassicSlots = 0, VideoSlots = 1 };

    static constexpr int reelCol = 3;
    static constexpr int reelRow = 3;
    static constexpr double WAIT_RESPONSE_TIMEOUT = 10.0;
    static constexpr int kTimeoutErrorCode = 90008;
    static constexpr int kTimeoutCode = -200;
    // A refusal whose text is not shown.
    static constexpr int kSilentErrorCode = 30;
    static constexpr int viewRowCount = 5;
    static constexpr int centerRow = 2;
    static constexpr int centerCol = 1;
    static constexpr int spinningRowCountPerSecond = 32;
    static constexpr float spinningDurationBase = 0.75f;
    static constexpr float spinningDurationIncPerReel = 0.5f;
    static constexpr float easeStayDuration = 0.15f;
    static constexpr double kSymbolAnimSeconds = 1.5;
    // Reel 0's pulse: up, down, pause, up, down.
    static constexpr double kPulseSeconds = 0.3 + 0.15 + 0.1 + 0.3 + 0.25;
    static constexpr double kAutoSpinPause = 0.5;
    // Item counts of a coin multiple from which a win is a big win (ten times the bet).
    static constexpr int64_t kBigWinCount = 1000;
    static constexpr int kCoinQueryAttempts = 3;
    static constexpr double kCoinQueryTimeout = 5.0;

    // Scene data (the slot template's "VikingSpinLayer" component).
    SlotType slotType = SlotType::VideoSlots;
    float reelWidth = 2.0f;
    float areaWidth = 6.6f;
    int curveTypeOfLastCol = -1;  // -1: chosen per spin; 0..3: always that stop
    AnimationCurve easingCurve;
    AnimationCurve drumNoEasingCurve;
    AnimationCurve drumEasingCurve;
    AnimationCurve drumModeCurve;
    std::vector<HSlotSymbol> symbolList;
    HSlotPayLine payLine{{1, 1, 1}, {}};
    std::string questReels;    // the quest strips, {"id", "reels"}
    std::string classicReels;  // the classic strips
    void ReadTemplate(const boost::json::object& fields) override;

    void init(int32_t activityId, VikingSceneController* controller);
    void Spin();
    void StartSpin();
    void AutoSpin();
    void StopAutoSpin();
    // The coins cover the current bet.
    bool CanSpin() const;
    static bool CanAutoSpin() { return true; }
    bool isAutoSpin() const { return autoSpin; }
    HSlotState getSlotState() const { return slotState; }
    NetState netState() const { return _netState; }
    void SetSpinButton(VikingSpinButton* button);
    VikingSpinButton* spinButton() const { return _spinButton.Get(); }

    // Either route of a reply: the request's own callback names the sequence number it sent,
    // a pushed reply carries its own.
    void OnReceiveServerResult(const std::shared_ptr<QKS2CQuestSpin>& reply, int32_t seq);
    void OnRequestTimeout();
    void FinishSettle();

    // What tests and the scripted session read.
    const std::optional<QuestSpinResult>& spinResult() const { return _spinResult; }
    int lastReelCurveType() const { return _lastReelCurveType; }
    int ShownSymbolId(int col, int v) const;
    bool ShownBlurred(int col, int v) const;
    SlotReels* reels() const { return _reels; }
    bool isQueryingCoins() const { return _coinQueryAttempt > 0; }
    // The win of the last coin outcome (0 before one).
    int64_t lastWin() const { return _lastWin; }

    // The win of a coin multiple: count hundredths of the bet, rounded toward zero.
    static int64_t PayoutOf(int64_t itemCount, int64_t bet);
    // The server's coin total, when it said one (0 included), replaces the local one.
    static void ApplyServerCoins(const std::optional<int64_t>& coins);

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

    VikingQuestActivity* activity() const;
    void SendSpinRequest();
    void handleErrorSpinResult(const std::string& text, int code);
    void HandleSpinResult(const QuestSpinResult& result, const std::optional<int64_t>& coins,
                          bool fromServer);
    void QueryCoins();
    // One ask of the coin query; a time-out asks again after a second, up to its bound.
    void SendCoinQuery();
    void ShowSpinResult();
    void PayCoins(int64_t win, bool bigWin);
    void showSlotSymbolAnim(std::function<void()> then);
    void AfterOutcome(bool bigWin);
    void ToProgress();
    void OpenStore();
    void OnSlotAnimEnd(IEventParam*);
    bool PaylineHas(int32_t symbolId) const;
    bool PaylineAll(int32_t symbolId) const;

    void BuildPlans();
    void BuildView();
    void MoveReel(int col, float d);
    void StopReel(int col);
    void LayoutReel(int col);
    void DrawCell(int col, int modelRow, int symbolId, bool blurred);
    void RedrawReel(int col);
    void SetBlur(int col, bool blurred);
    std::string SpriteOf(int symbolId, bool blurred) const;
    void StartReelSound(int col);
    void StopReelSound(int col);
    void StopAllReelSounds();

    int32_t activityId = 0;
    Handle<VikingSceneController> controller;
    Handle<VikingSpinButton> _spinButton;
    HSlotState slotState = HSlotState::ready;
    NetState _netState = NetState::Waiting;
    bool spinResultReceived = false;
    std::optional<QuestSpinResult> _spinResult;
    std::optional<int64_t> _resultCoins;
    bool autoSpin = false;
    TimerHandle settleTimer;
    TimerHandle _animTimer;
    TimerHandle _coinQueryTimer;
    int _lastReelCurveType = -1;
    int64_t _lastWin = 0;
    int _coinQueryAttempt = 0;
    bool _started = false;
    bool _settled = true;
    float rowHeight = 1.3f;
    float reelGap = 0;

    SlotReels* _reels = nullptr;
    std::array<SpinningEffect, reelCol> spinningEffects{SpinningEffect(0), SpinningEffect(1),
                                                        SpinningEffect(2)};
    std::array<float, reelCol> spinningDistances{};
    std::array<int, reelCol> spinningRowCounts{};
    std::array<int, reelCol> spinningRowLimits{};
    std::array<bool, reelCol> reelStopFlags{};
    std::array<bool, reelCol> blurFlags{};
    std::array<int, reelCol> reelAudioIds{-1, -1, -1};
    std::array<std::array<Cell, viewRowCount>, reelCol> spinSymbols{};
    std::map<int, HSlotSymbol> idSymbolPairs;
    ScopedConnections _connections;
};

}  // namespace tolvaro
