#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "viking/VikingSlotOperationHelper.h"
#include "viking/VikingTurntable.h"

namespace tolvaro {

class VikingQuestActivity;
class VikingSceneController;

// The quest panel around the viking reels: the bet ladder with its plus and minus buttons,
// the current quest's text, progress bar and gift box, the win label and the bonus wheel. It
// plays the progress after every spin (opening the quest's reward when the target is reached)
// and the wheel after a bonus result, paying the wheel's win; input is blocked while either
// runs. On entering it runs the quest's tutorial once, then the start-up gift check.
class VikingSlotOperationController : public Component {
  public:
    static constexpr double kWheelAfterPaySeconds = 1.2;
    static constexpr float kHighBetHeightOffset = 0.3f;
    static constexpr float kHighBetCloseTime = 1.5f;

    // The panel reads its parts through the helper of its template.
    void setHelper(VikingSlotOperationHelper& helper);
    void init(int32_t activityId, VikingSceneController* controller);
    void checkEnter();
    void showProgressAnim(std::function<void()> callback);
    void onGetRewardIndex(int32_t rewardIndex, int64_t bet, int32_t winRate,
                          std::function<void()> callback);
    void SetSpinResult(const std::string& text);
    void resetTurntable();
    float getTurntableAngle() const { return wheel.angle(); }
    void setTurntableAngle(float angle);
    void Release();

    void onAddBet() { onChangeBet(1); }
    void onMinusBet() { onChangeBet(-1); }
    void onClickInfo();
    void onClickRewardList();

    // What tests read.
    int64_t progressValue() const { return _progressValue; }
    int64_t progressMaxValue() const { return _progressMaxValue; }
    int64_t maxBet() const { return _maxBet; }
    const VikingTurntable& turntable() const { return wheel; }
    bool progressRunning() const { return _progressRunning; }
    // The percentage shown for a progress: at most 100, rounded down.
    static int PercentOf(int64_t value, int64_t maxValue);
    // The text of segment `i` for a win-rate table: "x" and the rate / 100; empty when the
    // table lacks the segment's entry.
    static std::string SegmentLabel(const std::vector<int32_t>* rates, int segment);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    VikingQuestActivity* activity() const;
    void refreshSlotsUI(bool levelUp);
    void refreshBet();
    void refreshMission();
    void refreshGift();
    void refreshProgress(int64_t value, int64_t maxValue, bool updateProgress = true);
    void onChangeBet(int direction);
    void openSectionReward(std::function<void()> after);
    void payWheel(bool onSegment);
    void ShowGuideStep(int step);
    void startUpCheck();
    void block(bool on);

    Handle<VikingSlotOperationHelper> _helper;
    int32_t activityId = 0;
    Handle<VikingSceneController> controller;
    int64_t _progressValue = 0;
    int64_t _progressMaxValue = 0;
    int64_t _maxBet = 0;
    bool _progressRunning = false;
    int _blocks = 0;
    Handle<Node> goldenCard;
    VikingTurntable wheel;
    int64_t bet = 0;
    int32_t winRate = 0;
    std::function<void()> wheelAnimCallback;
    TimerHandle _wheelTimer;
    TweenHandle _progressTween;
    int _musicId = -1;
};

}  // namespace tolvaro
