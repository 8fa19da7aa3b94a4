#pragma once

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "store/ads/AdSlot.h"

namespace tolvaro {

class Node;
class Text;

// A HUD button that starts a rewarded video. The HUD says whether it wants the button; the
// button shows only while a video of its slot is ready on an island where videos are open,
// looking again every second, and hides for the day when the slot reaches its limit. A paid
// video opens the reward popup. Its node holds the button; "Badge" with "Badge/Label" shows
// the next video's bonus.
class VideoEntranceController : public Component {
  public:
    static constexpr double interval = 1;
    enum ShowStatus : int { NotWanted = 0, Wanted = 1, Shown = 2, HiddenForDay = 3 };

    Handle<Node> badge;
    Handle<Text> badgeLabel;
    int showStatus = NotWanted;
    bool isInited = false;

    // Once: binds the button and the badge, listens to "LoadAdOver" and "AdReachLimit" and
    // starts the ticker.
    void init();
    void showEntrance();
    void hideEntrance();
    void refreshUI();
    void refreshTime();
    void onClick();

  protected:
    virtual RewardAdType Slot() const = 0;
    virtual const char* PlaceName() const = 0;
    // Whether a tap may start a video now.
    virtual bool CanTap() const;
    virtual void onLoadAdOver(IEventParam*) = 0;
    void onAdReachLimit(IEventParam* param);
    void ShowBadge(bool show);
    void SetButtonShown(bool shown);
    void OnDestroy() override;

  private:
    TimerHandle _timer;
    ScopedConnections _connections;
};

// The slot screen's spin video ("slotIcon"); its badge shows the spins of the day's first video.
class VideoSpinEntranceController : public VideoEntranceController {
  protected:
    RewardAdType Slot() const override { return RewardAdType::SLOT_SCENE; }
    const char* PlaceName() const override { return "slotIcon"; }
    void onLoadAdOver(IEventParam*) override;
};

// The island screen's coin video ("buildIcon"); its badge shows the next video's coins. A tap
// waits while a building is being built.
class VideoCoinEntranceController : public VideoEntranceController {
  protected:
    RewardAdType Slot() const override { return RewardAdType::ISALND_SCENE; }
    const char* PlaceName() const override { return "buildIcon"; }
    bool CanTap() const override;
    void onLoadAdOver(IEventParam*) override;
};

}  // namespace tolvaro
