#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "model/Item.h"

namespace tolvaro {

class BattlePassActivity;
class BattlePassIntroduceController;

// One stage row of the main screen, from the event's "RewardCell" template: the stage number,
// the free and the premium reward, the row's bar, the current-stage markers, the claim
// buttons, the claimed marks and the premium lock. Template paths: "StageLabel", "Reward1",
// "Reward2", "Progress", "NumBack1", "NumBack2", "Split1", "Split2", "FreeClaimButton",
// "PassClaimButton" (each with "Label"), "FreeFinish", "PassFinish", "Lock", "UnlockNode".
class BattlePassCellController : public Component {
  public:
    int32_t _index = 0;
    int32_t _activityId = 0;
    std::vector<Item> _freeItem;
    std::vector<Item> _passItem;
    Handle<BattlePassIntroduceController> _controller;

    void setCellData(BattlePassIntroduceController& controller, int32_t activityId, int32_t index,
                     std::vector<Item> freeItem, std::vector<Item> passItem);
    void refreshUI();
    void refreshPass();
    void refreshBuyStatus();
    void refreshClaimStatus(int32_t passActive);
    // The look of the row before the gain being animated.
    void setLastStatus(int32_t lastStage);
    void setCurStatusForAnim(int32_t curStage);
    // The row's part of the chain: the markers fill on the current stage's row; any other row
    // opens (bar, number, claim buttons popping in). `callback` continues the chain.
    void progressAnim(std::function<void()> callback);
    void playUnlock();
    void onClickFree();
    void onClickPass();
    void onClickLock();

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    void fillRewards(std::string_view path, const std::vector<Item>& items);
    TimerHandles _anim;
    std::vector<TweenHandle> _tweens;
};

// The bonus-bank row below the stages, from the event's "BonusCell" template: title and text
// by pass and stage, the bank's bar in the bank, the lock without the pass. Template paths:
// "Title", "Text", "ProgressNode" (with "Bar" and "Label"), "SafeBox", "Lock".
class BattlePassBonusCellController : public Component {
  public:
    int32_t _activityId = 0;
    int32_t currentValue = 0;

    static BattlePassBonusCellController* createCellItem(int32_t activityId, Node& parent);
    void init(int32_t activityId);
    void refreshTextStatus();
    void refreshLock();
    void refreshProgress();
    // Draws `current` spins of the cap; animated over 0.5 s, then `callback` (never run
    // without the animation).
    void setProgressValue(int32_t current, bool anim, std::function<void()> callback);

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    TimerHandles _anim;
    std::vector<TweenHandle> _tweens;
};

}  // namespace tolvaro
