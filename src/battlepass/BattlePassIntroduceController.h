#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class BattlePassActivity;
class BattlePassCellController;
class IEventParam;
class BattlePassBonusCellController;

// Where the main screen's list stands for a stage: the list's title row, one row per stage
// and the bonus row below them, in a view of a given height.
struct BattlePassScroll {
    static constexpr int32_t titleCellHeight = 120;
    static constexpr int32_t rewardCellHeight = 202;
    static constexpr float kBonusExtra = 326;

    // The largest offset for `rows` stage rows in a view `viewHeight` high.
    static float maxOffset(int32_t rows, float viewHeight);
    // The content's offset that brings `stage` into view.
    static float offsetFor(int32_t stage, int32_t maxStage, int32_t rows, float viewHeight);
};

// The battle pass's main screen, from the event's "IntroductionPopup" template: one row per
// stage with its free and premium reward, the bonus-bank row, the header with the current
// stage and its progress, the time left and the offer of the pass. Rewards are claimed here
// one request at a time through the event. Opened after a gain, it first draws the state
// before the gain and then plays the chain stage by stage (bars fill, rows open, claim
// buttons pop in, bank units fly into the bank) with touches blocked until it ends. The
// callback runs when the screen is destroyed. The offer of the pass follows the event's record:
// a grant that reached the record by any road unlocks the track here and the offer goes grey.
// Template paths: "TimeLabel",
// "ScrollView/Content", "Header/CurrentStage", "Header/Stage", "Header/Spin",
// "Header/Spin/Label", "Header/ProgressLabel", "Header/ProgressBar", "Header/BattlePassIcon",
// "TextLabel1" to "TextLabel3", "ActiveButton", "CloseButton", "InfoButton", "DesButton",
// "SolidAperture", "HollowAperture", "FlyReward" (with "BackAlpha" and "Label").
class BattlePassIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassIntroduceController";

    int32_t _activityId = 0;
    bool _showAnimFlag = false;
    int32_t interval = 1;
    bool _buyFlag = true;
    float _scrollViewRectHeight = 0;
    Vector3 spinNodeOriginPos;
    float maxOffset = -1;
    std::vector<Handle<BattlePassCellController>> cellControllerList;
    Handle<BattlePassBonusCellController> bonusCellController;

    // Null (and nothing opened) for an empty path.
    static BattlePassIntroduceController* createAndPopup(const std::string& path,
                                                         int32_t activityId,
                                                         std::function<void()> callback, bool anim);

    void Open(const Args& args) override;
    void DestroySelf() override;

    void refreshUI();
    void refreshTime();
    void refreshCurStageLabel(int32_t stage);
    void scrollViewAdapt(bool anim, int32_t stage);
    float contentOffset() const;
    void setLastStatus();
    void checkShowProgress();
    void checkProgress();
    void progressAnim(int32_t count, int32_t stage, std::function<void()> callback);
    void onClaimReward(int32_t rewardIndex, int32_t passActive);
    // Plays the unlock once, the first time the record shows the pass owned.
    void onActivePassOver();
    void onRefreshPass(IEventParam* param);
    void onActive();
    void onClose();
    void onClickInfo();
    void onClickDes();
    void showLockTip(Vector3 position);

    bool claimInFlight() const;

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    void setHeaderProgress(int32_t count, int32_t max);
    void startPulse();
    void flyRewardAnim(std::function<void()> callback);
    void after(double seconds, std::function<void()> fn);
    void runCallback();

    std::function<void()> _callback;
    TimerHandle _timer;
    ScopedConnection _passListener;
    TimerHandles _anim;
    std::vector<TweenHandle> _tweens;
    bool _blocked = false;  // the chain's touch block is held
    int _extraBlocks = 0;   // blocks of bank-unit flights under way
    bool _done = false;
};

}  // namespace tolvaro
