#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The HUD icon of an event that is reached but not joined, or whose bundles are not in the
// cache: it fetches the bundles, shows a bar creeping towards 99 % meanwhile, joins when the
// download ends and goes once the event has its record (the HUD then puts the event's own
// icon in its place). Template "UI/ActivityCommon/LoadingEntranceIcon": "Progress" (an image
// whose fill is the bar) and "Progress/Label".
class ActivityLoadingEntranceController : public ActivityEntranceBase {
  public:
    static constexpr std::string_view ClassName = "ActivityLoadingEntranceController";
    static constexpr float SPEED = 0.04f;
    // A failed download is tried again after 10 s, 20 s, ... at most this many times; the bar
    // falls back to 0 and stands still until the next try.
    static constexpr int kDownloadRetries = 3;
    static constexpr double kDownloadRetrySeconds = 10;

    Handle<Image> progress;
    Handle<Text> progressLabel;
    TimerHandle timer;
    int32_t interval = 1;
    int32_t _activityId = 0;
    bool _isBegin = false;
    float _currProgress = 0;

    static ActivityLoadingEntranceController* createActivityIcon();

    void Init(const Args& args) override;
    void setActivity(int32_t activityId);
    void refreshUI();
    void refreshTime();
    void startLoading();
    void refreshProgress(float percent);
    float GetSpeed() const;
    void onClick();

    int DownloadsStarted() const { return _downloads; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void OnDownloadEnd(bool ok);

    int _downloads = 0;
    TimerHandle _retry;
};

// A plain closable popup about the loading icon. Template
// "UI/ActivityCommon/LoadingIntroductionPopup".
class ActivityLoadingIntroduceController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "ActivityLoadingIntroduceController";
    int32_t _activityId = 0;

    static ActivityLoadingIntroduceController* createAndPopup(int32_t activityId);
    void Open(const Args& args) override;
    void onClick() { Close(); }
    void onClose() { Close(); }
};

}  // namespace tolvaro
