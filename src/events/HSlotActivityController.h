#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

class CollectActivity;
class CollectRewardEffect;

// The running collect event's bar on the slot screen: the event's icon, "count/need" of the
// client section, the section's reward and, while a reward-boom window is open, the boom item
// with its countdown. After a spin that raised the count the slot asks it to play the gain:
// symbols fly into the icon, "+N" shows, the bar fills, each completed section pulses and
// the next section's reward takes its place, and when the record says a reward is due the
// section-reward popup opens. Input on every screen is held from the first flight to the end
// of that chain and released exactly once, also when the event goes away mid-way or the bar
// is destroyed; the slot's continuation runs exactly once. The client section never passes
// the last one, so a completed last section ends the chain instead of filling it again.
class HSlotActivityController : public Component {
  public:
    // The flights, the "+N" and the section pulse are written at their base lengths and play
    // in 0.8 of them; the fill's own time is not scaled.
    static constexpr double kSpeed = 0.8;
    static constexpr int kMaxFlyCount = 12;
    static constexpr double kBoomTipSeconds = 3.0;

    Handle<Image> activityProgressBack, activityProgress, iconBack, activityIcon, rewardIcon;
    Handle<Text> rewardLabel, activityProgressLabel, collectLabel;
    Handle<CollectRewardEffect> rewardEffect, rewardBoomEffect;
    Handle<Image> rewardsBoomIcon;
    Handle<Text> rewardsBoomLabel;
    Handle<Node> rewardsBoomAdd, rewardsBoomBack;
    Handle<Text> timeLabel;

    int64_t rewardsBoomEndTime = 0;
    int32_t progressValue = 0;
    bool animFlag = false;
    int32_t currentActivityId = 0;

    // The bar of the slot whose event holder is `parent`.
    static HSlotActivityController& Create(Node& parent);

    // How many symbols fly for a gain and how far apart they start.
    static int flyCountFor(int32_t changed);
    static double flyIntervalFor(int flyCount);
    // Seconds to fill from `from` to `to` of `max`; a start above the target fills nothing
    // (the shortest fill) rather than taking the root of a negative.
    static double fillSeconds(int32_t from, int32_t to, int32_t max);

    void initCollectActivity(bool isLogin);
    // Plays the gain of event `activityId`, then `callback` once.
    void showIconAnim(int32_t activityId, std::function<void()> callback);
    void refreshProgress(int32_t value, int32_t maxValue, bool updateProgress);
    void refreshReward(CollectActivity& activity, bool isLogin);
    void refreshTime();
    void showActivityProgress();
    void hideActivityProgress();
    // Ends the running animation: input back, `animFlag` off, the stored callback once.
    void activityEndToCallback();
    void onClickRewardsBoom();
    void onClickRewardImage();

    bool inputHeld() const { return _inputHeld; }
    bool shown() const { return node().activeSelf(); }

  protected:
    void OnDestroy() override;

  private:
    void progressAnim(int32_t activityId, int32_t currentValue);
    void onFillDone(int32_t activityId, int32_t end, int32_t max);
    void sectionComplete(int32_t activityId);
    void endWithRewardCheck(int32_t activityId);
    void holdInput();
    void releaseInput();
    void after(double seconds, std::function<void()> fn);
    void flySymbols(int32_t activityId, int32_t count);
    void scaleRewardIcons(float to, double seconds);
    void clearFlights();

    std::function<void()> _activityEndCallback;
    bool _inputHeld = false;
    TimerHandle _refreshTimer;
    TimerHandles _anim;
    std::vector<TweenHandle> _tweens;
    std::vector<Handle<Node>> _flights;
};

}  // namespace tolvaro
