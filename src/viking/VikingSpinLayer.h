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
#include "slot/ReelSpinLayer.h"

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
// "VikingSlotAnimEnd". The event sends the spin and takes its record; a reply is presented
// once, for the spin that sent it. A refusal stops the reels on the losing line and gives the
// bet back, and so does a spin that ends unanswered (timed out, cut or not sent); a reply that
// comes after that is booked by the event as the server's coin total, never presented.
class VikingSpinLayer : public ReelSpinLayer, public TemplateComponent {
  public:
    enum class SlotType { ClassicSlots = 0, VideoSlots = 1 };

    static constexpr int kTimeoutCode = -200;
    // A refusal whose text is not shown.
    static constexpr int kSilentErrorCode = 30;
    static constexpr double kSymbolAnimSeconds = 1.5;
    // Reel 0's pulse: up, down, pause, up, down.
    static constexpr double kPulseSeconds = 0.3 + 0.15 + 0.1 + 0.3 + 0.25;
    static constexpr double kAutoSpinPause = 0.5;
    // Item counts of a coin multiple from which a win is a big win (ten times the bet).
    static constexpr int64_t kBigWinCount = 1000;

    // Scene data (the slot template's "VikingSpinLayer" component).
    SlotType slotType = SlotType::VideoSlots;
    std::string questReels;    // the quest strips, {"id", "reels"}
    std::string classicReels;  // the classic strips
    void ReadTemplate(const boost::json::object& fields) override;

    void init(int32_t activityId, VikingSceneController* controller);
    void StartSpin() override;
    // The coins cover the current bet.
    bool CanSpin() const override;
    void SetSpinButton(VikingSpinButton* button);
    // Only SetSpinButton() sets the button, so it is the viking kind.
    VikingSpinButton* spinButton() const;

    // The reply to the spin numbered `seq`.
    void OnReceiveServerResult(const std::shared_ptr<QKS2CQuestSpin>& reply, int32_t seq);
    void OnRequestTimeout();
    void FinishSettle();

    // What tests and the scripted session read.
    const std::optional<QuestSpinResult>& spinResult() const { return _spinResult; }
    // The win of the last coin outcome (0 before one).
    int64_t lastWin() const { return _lastWin; }

    // The win of a coin multiple: count hundredths of the bet, rounded toward zero.
    static int64_t PayoutOf(int64_t itemCount, int64_t bet);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowSpinResult() override;
    // One object a cell; the animated symbols hide their still picture.
    void DrawCell(int col, int modelRow, int symbolId, bool blurred) override;

  private:
    VikingQuestActivity* activity() const;
    void SendSpinRequest();
    void handleErrorSpinResult(const std::string& text, int code);
    void HandleSpinResult(const QuestSpinResult& result, const std::optional<int64_t>& coins,
                          bool fromServer);
    void PayCoins(int64_t win, bool bigWin);
    void showSlotSymbolAnim(std::function<void()> then);
    void AfterOutcome(bool bigWin);
    void ToProgress();
    void OpenStore();
    void OnSlotAnimEnd(IEventParam*);
    bool PaylineHas(int32_t symbolId) const;
    bool PaylineAll(int32_t symbolId) const;

    int32_t activityId = 0;
    Handle<VikingSceneController> controller;
    bool spinResultReceived = false;
    // The quest the spin under way was sent for.
    int32_t _spinQuestIndex = 0;
    std::optional<QuestSpinResult> _spinResult;
    std::optional<int64_t> _resultCoins;
    TimerHandle _animTimer;
    int64_t _lastWin = 0;
    bool _settled = true;
    ScopedConnections _connections;
};

}  // namespace tolvaro
