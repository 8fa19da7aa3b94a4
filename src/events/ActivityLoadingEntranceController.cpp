/*
 * Stands in the HUD for an event whose bundles are still to be fetched. setActivity() starts two
 * things side by side: a ticking check that hides the icon once the event is joined, gone or out
 * of time, and a download whose end asks the registry to join. The bar does not measure the
 * download: Update() moves it by elapsed time alone while _isBegin is set. A failed download
 * resets the bar and plans another try through _retry.
 */
#include "events/ActivityLoadingEntranceController.h"

#include <algorithm>
#include <cmath>

#include "core/LocaleManager.h"
#include "data/DownloadManager.h"
#include "data/SingleDownloader.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ActivityLoadingEntranceController";

}  // namespace

ActivityLoadingEntranceController* ActivityLoadingEntranceController::createActivityIcon() {
    return UIManager::Instance().OpenUI<ActivityLoadingEntranceController>();
}

void ActivityLoadingEntranceController::Init(const Args& args) {
    ActivityEntranceBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    progress = bind.Get<Image>("Progress");
    progressLabel = bind.Get<Text>("Progress/Label");
    BindButton(this, &ActivityLoadingEntranceController::onClick);
}

void ActivityLoadingEntranceController::setActivity(int32_t activityId) {
    _activityId = activityId;
    refreshUI();
}

void ActivityLoadingEntranceController::refreshUI() {
    if (!ActivityManager::Instance().getActivity(_activityId)) {
        node().SetActive(false);
        return;
    }
    timer = StartTicking(this, &ActivityLoadingEntranceController::refreshTime, interval);
    startLoading();
}

// A joined or missing event ends the ticking for good, while an event without time left is only
// hidden and looked at again on the next tick.
void ActivityLoadingEntranceController::refreshTime() {
    ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    if (!activity || activity->isJoinActivity()) {
        node().SetActive(false);
        timer.Cancel();
        return;
    }
    node().SetActive(activity->getLeftTime() > 0);
}

void ActivityLoadingEntranceController::startLoading() {
    ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    if (!activity)
        return;
    // With the bundles already there nothing is fetched, and the bar stands at its highest value.
    if (activity->isResExist()) {
        refreshProgress(0.99f);
        return;
    }
    const std::string bundle = activity->getResPath();
    if (bundle.empty()) {
        Log::Error(kTag, "startLoading(): event " + std::to_string(_activityId) +
                             " names no bundle that can be fetched");
        return;
    }
    ++_downloads;
    // The download can outlast the icon, so the callback holds a handle and tests it before
    // touching the icon.
    Handle<ActivityLoadingEntranceController> self(this);
    DownloadManager::Instance().checkSpecificUpdate(
        [self](DownloadResult result, const std::string& error) {
            if (result != DownloadResult::Succeed)
                Log::Error(kTag, "the bundles of an event could not be had: " + error);
            // The join runs whatever the icon's fate; it skips an event still without bundles.
            if (ActivityManager::HasInstance())
                ActivityManager::Instance().joinActivity();
            if (self)
                self->OnDownloadEnd(result == DownloadResult::Succeed);
        },
        nullptr, activity->bundleDownload(), activity->getActivityName());
    _isBegin = true;
}

void ActivityLoadingEntranceController::OnDownloadEnd(bool ok) {
    if (ok)
        return;
    _isBegin = false;
    _currProgress = 0;
    refreshProgress(0);
    // _downloads counts the first try too, so the tries start at 0, then 10, 20 and 40 s after the
    // failure before; the fourth failure ends them.
    if (_downloads > kDownloadRetries)
        return;
    Handle<ActivityLoadingEntranceController> self(this);
    _retry =
        Timer::Delay(kDownloadRetrySeconds * static_cast<double>(1 << (_downloads - 1)), [self] {
            // A try that falls due while the icon is hidden is dropped, not put off.
            if (self && self->node().activeSelf())
                self->startLoading();
        });
}

void ActivityLoadingEntranceController::Update() {
    if (!_isBegin)
        return;
    _currProgress += GetSpeed() * static_cast<float>(Time::deltaTime());
    refreshProgress(_currProgress);
}

// With SPEED at 0.04 the bar takes 6.25 s to reach 50 %, 7.5 s more to 80 %, 5 s more to 90 % and
// then crawls at 0.8 % a second.
float ActivityLoadingEntranceController::GetSpeed() const {
    if (_currProgress < 0.5f)
        return SPEED * 2;
    if (_currProgress > 0.9f)
        return SPEED / 5;
    if (_currProgress > 0.8f)
        return SPEED * 0.5f;
    return SPEED;
}

// _currProgress may run past 1 during a long download; only the shown value is capped. The label
// cuts off the fraction, so 0.456 reads 45%.
void ActivityLoadingEntranceController::refreshProgress(float percent) {
    const float shown = std::min(0.99f, percent);
    if (Image* bar = progress.Get())
        bar->fillAmount = shown;
    if (Text* label = progressLabel.Get())
        label->text = std::to_string(static_cast<int>(shown * 100)) + "%";
}

void ActivityLoadingEntranceController::onClick() {
    if (!CanOpenFromHud())
        return;
    NoticeController::Show("", LocaleManager::L("event_coming"));
}

// Both timers are stopped here, so neither fires for an icon that is gone.
void ActivityLoadingEntranceController::OnDestroy() {
    timer.Cancel();
    _retry.Cancel();
    ActivityEntranceBase::OnDestroy();
}

ActivityLoadingIntroduceController* ActivityLoadingIntroduceController::createAndPopup(
    int32_t activityId) {
    return UIManager::Instance().OpenPopup<ActivityLoadingIntroduceController>(Args{activityId});
}

void ActivityLoadingIntroduceController::Open(const Args& args) {
    UIPopupBase::Open(args);
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
}

}  // namespace tolvaro
