/*
 * Shows an event the client cannot run as a ticking icon plus a popup leading to the store page.
 * setActivity stores the id and draws the icon; refreshTime then runs every interval, looking the
 * event up by id again instead of keeping a pointer. The popup receives its id through the open
 * arguments and reads it in Open, not in Init.
 */
#include "events/UnknownActivityEntranceController.h"

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/Config.h"
#include "engine/DeviceInfo.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "sdk/PlatformApps.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// A missing node or one without a Button is skipped silently, so a template lacking it still
// opens, with that click dead.
void OnClickOf(Node& root, std::string_view path, std::function<void()> action) {
    Node* n = root.Find(path);
    Button* button = n ? n->GetComponent<Button>() : nullptr;
    if (button)
        button->onClick.AddListener(std::move(action));
}

}  // namespace

// Every platform other than IPhonePlayer gets the Google Play address.
void OpenStorePage() {
    const bool ios = DeviceInfo::Get().platform == RuntimePlatform::IPhonePlayer;
    sdk::PlatformApps::Instance().OpenURL(ios ? Config::appstoreUrl : Config::googleplayUrl);
}

UnknownActivityEntranceController* UnknownActivityEntranceController::createActivityIcon() {
    return UIManager::Instance().OpenUI<UnknownActivityEntranceController>();
}

void UnknownActivityEntranceController::Init(const Args& args) {
    ActivityEntranceBase::Init(args);
    BindButton(this, &UnknownActivityEntranceController::onClick);
    if (Node* label = node().Find("Label"))
        _timeLabel = Handle<Text>(label->GetComponent<Text>());
}

void UnknownActivityEntranceController::setActivity(int32_t activityId) {
    _activityId = activityId;
    refreshUI();
}

void UnknownActivityEntranceController::refreshUI() {
    // With the event already gone the icon is hidden and no ticking starts.
    if (!ActivityManager::Instance().getActivity(_activityId)) {
        node().SetActive(false);
        return;
    }
    refreshTime();
    timer = StartTicking(this, &UnknownActivityEntranceController::refreshTime, interval);
}

void UnknownActivityEntranceController::refreshTime() {
    ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    // The event can vanish or run out between ticks; both hide the icon, and the label is written
    // only while time is left.
    const bool show = activity && activity->getLeftTime() > 0;
    node().SetActive(show);
    SetIsIconShow(show);
    if (Text* label = _timeLabel.Get(); label && show)
        label->text = activity->getLeftTimeInStr();
}

void UnknownActivityEntranceController::onClick() {
    if (!CanOpenFromHud())
        return;
    NoticeController::Show(LocaleManager::L("event_update_title"),
                           LocaleManager::L("event_update_desc"), [] { OpenStorePage(); });
}

void UnknownActivityEntranceController::OnDestroy() {
    // The ticks call into this object, so they are stopped before the base tears it down.
    timer.Cancel();
    ActivityEntranceBase::OnDestroy();
}

UnknownActivityIntroduceController* UnknownActivityIntroduceController::createAndPopup(
    int32_t activityId) {
    return UIManager::Instance().OpenPopup<UnknownActivityIntroduceController>(Args{activityId});
}

void UnknownActivityIntroduceController::Init(const Args& args) {
    UIPopupBase::Init(args);
    popupAnimFlag = true;
    backAlpha = 145;
    OnClickOf(node(), "OkButton", OwnerClick(this, &UnknownActivityIntroduceController::onClick));
    OnClickOf(node(), "CloseButton",
              OwnerClick(this, &UnknownActivityIntroduceController::onClose));
}

void UnknownActivityIntroduceController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // A call without an id falls back to 0.
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    const ActivityBase* activity = ActivityManager::Instance().getActivity(_activityId);
    // The event may have gone before the popup opened; the showing is then logged with an empty
    // name.
    LogManager::logActivityShow(activity ? activity->getActivityName() : std::string());
}

void UnknownActivityIntroduceController::onClick() {
    LogManager::logGotoStore();
    OpenStorePage();
}

}  // namespace tolvaro
