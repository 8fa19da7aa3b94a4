/*
 * Runs the way into the voyage scene and out of it. A loading object, owned by a static slot,
 * hides the HUD, forbids input, waits for the content check and perhaps a join, fills its bar and
 * then runs its callback. The scene makes its holder in OnPrepareEnter, tests in OnEnter whether
 * the voyage can be played, and leaves any switch back to OnEnterOver through _needGoBack. Nodes
 * and screens are kept as handles and looked up before use, and the loading's delayed callbacks
 * first check a weak pointer.
 */
#include "voyage/VoyageScene.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/DownloadManager.h"
#include "data/ResManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "model/JoinActivityParam.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"
#include "ui/PirateProgressBar.h"
#include "ui/UIManager.h"
#include "voyage/VoyageTreasureActivity.h"
#include "voyage/VoyageUIController.h"

namespace tolvaro {
namespace {

constexpr const char* kLoadingTag = "QKVoyageLoadingController";

void ShowHud(bool shown) {
    if (!UIManager::HasInstance())
        return;
    if (Component* hud = UIManager::Instance().topUIController.Get())
        hud->node().SetActive(shown);
}

}  // namespace

// ---- VoyageSceneController ------------------------------------------------------------------

void VoyageSceneController::setVoyageUIController(VoyageUIController* screen) {
    _voyageUIController = Handle<VoyageUIController>(screen);
}

bool VoyageSceneController::canLeaveScene() const {
    // With no stage screen the answer is no.
    const VoyageUIController* screen = _voyageUIController.Get();
    return screen && screen->canLeaveScene();
}

// The screen goes before the holder. Destroying the node takes this component with it, so no
// member may be touched after that call.
void VoyageSceneController::Release() {
    if (VoyageUIController* screen = _voyageUIController.Get())
        screen->Close();
    _voyageUIController = {};
    Node::Destroy(node());
}

// ---- VoyageScene ----------------------------------------------------------------------------

VoyageScene::~VoyageScene() {
    ReleaseController();
}

// Reached from OnPrepareEnter, Release and the destructor. The handle is emptied, so a second call
// in a row does nothing.
void VoyageScene::ReleaseController() {
    if (VoyageSceneController* controller = _controller.Get())
        controller->Release();
    _controller = {};
}

void VoyageScene::OnPrepareEnter(const Args&) {
    // A holder left from an earlier entry goes first, and the flag is cleared so that an old
    // refusal does not send this entry back. EnterReady comes last, once there is a holder for
    // OnEnter to use.
    ReleaseController();
    _needGoBack = false;
    Node& holder = Node::Create("VoyageSceneController");
    holder.transform() = {};
    _controller = Handle<VoyageSceneController>(&holder.AddComponent<VoyageSceneController>());
    EnterReady();
}

// Gives the first reason that applies; the null test has to lead because the others call into the
// activity.
std::string VoyageScene::CannotEnterReason(const VoyageTreasureActivity* activity) {
    if (!activity)
        return "activity is null";
    if (!activity->isOpen())
        return "activity is not open";
    if (!activity->isMeetVersion())
        return "appVersion is not enough";
    if (!activity->reachIsland())
        return "not reach island";
    // Without the player's record there is no run to play (the join never came).
    if (!activity->isJoinActivity())
        return "activity is not joined";
    return {};
}

void VoyageScene::OnEnter(IScene*) {
    VoyageTreasureActivity* activity = VoyageTreasureActivity::getVoyageTreasureActivity();
    const std::string reason = CannotEnterReason(activity);
    if (!reason.empty()) {
        // Only the flag is set here; OnEnterOver does the switching. The HUD has not been touched
        // yet, as it is hidden further down.
        _needGoBack = true;
        LogManager::logError("ActivityError_voyage", "can not enter scene : " + reason);
        return;
    }
    VoyageSceneController* controller = _controller.Get();
    if (controller && ResManager::HasInstance())
        if (TemplatePtr backdrop = ResManager::Instance().LoadActivityPrefab(
                activity->getActivityName(), "VoyageScene"))
            ScreenTemplate::Instantiate(*backdrop, &controller->node());
    ShowHud(false);
    VoyageUIController* screen = VoyageUIController::createAndPop();
    if (controller)
        controller->setVoyageUIController(screen);
    if (!screen) {
        Log::Error("VoyageScene", "OnEnter(): the stage screen could not be opened");
        _needGoBack = true;
    }
}

void VoyageScene::OnEnterOver(SceneType) {
    if (!_needGoBack)
        return;
    if (SceneSwitcher* scenes = SceneSwitcher::Current())
        scenes->SwitchBack();
}

void VoyageScene::OnLeave() {
    ShowHud(true);
    if (AudioManager::HasInstance())
        AudioManager::Instance().playMusic(std::string(AudioNames::BgmIsland),
                                           {.loop = true, .persist = true});
    Release();
}

void VoyageScene::Release() {
    SceneBase::Release();
    ReleaseController();
}

// ---- QKVoyageLoadingPopController -----------------------------------------------------------

QKVoyageLoadingPopController* QKVoyageLoadingPopController::createAndPopup() {
    return UIManager::Instance().OpenTips<QKVoyageLoadingPopController>();
}

void QKVoyageLoadingPopController::Init(const Args& args) {
    UITipsBase::Init(args);
    // A missing bar is only logged: progressBar() then returns null and the loading runs on
    // without showing progress.
    if (Node* bar = node().Find("ProgressBar"))
        _progressBar = Handle<PirateProgressBar>(&bar->AddComponent<PirateProgressBar>());
    else
        Log::Error(ClassName, "Init(): the template has no ProgressBar");
}

// ---- QKVoyageLoadingController --------------------------------------------------------------

std::unique_ptr<QKVoyageLoadingController>& QKVoyageLoadingController::Slot() {
    static std::unique_ptr<QKVoyageLoadingController> slot;
    return slot;
}

QKVoyageLoadingController* QKVoyageLoadingController::Current() {
    return Slot().get();
}

QKVoyageLoadingController::QKVoyageLoadingController(std::function<void()> callback)
    : loadingCallback(std::move(callback)) {}

void QKVoyageLoadingController::startLoading(std::function<void()> callback) {
    Log::Info(kLoadingTag, "startLoading()");
    if (Slot()) {
        // The switcher starts one loading at a time; an older one ends with its callback.
        Log::Error(kLoadingTag, "startLoading(): a loading was under way; it ends now");
        // The old loading leaves the slot and gives up its callback before it is destroyed. Its
        // release() restores the HUD and input, which the new loading's start() then takes again.
        // Destroying it lets _alive expire, so an update check it still waits for does nothing.
        std::unique_ptr<QKVoyageLoadingController> old = std::move(Slot());
        std::function<void()> done = std::move(old->loadingCallback);
        old->release();
        old.reset();
        if (done)
            done();
    }
    // The constructor is private, so std::make_unique could not call it.
    Slot().reset(new QKVoyageLoadingController(std::move(callback)));
    Slot()->start();
}

void QKVoyageLoadingController::start() {
    Node& backdrop = Node::Create("VoyageLoadingScene");
    backdrop.transform() = {};
    voyageLoadingScene = Handle<Node>(&backdrop);
    if (ResManager::HasInstance())
        if (TemplatePtr tmpl = ResManager::Instance().LoadScenePrefab("Loading", "VoyageLoading"))
            ScreenTemplate::Instantiate(*tmpl, &backdrop);
    ShowHud(false);
    _joinListener = EventManager::Instance().AddListener(
        EventManager::Keys::JoinActivity, [this](IEventParam* p) { onJoinActivity(p); });
    if (UIManager::HasInstance()) {
        UIManager::Instance().ForbidInteract(true);
        // Remembered so that release() lifts the ban only if this loading set it.
        _forbidden = true;
    }
    if (QKVoyageLoadingPopController* popup = QKVoyageLoadingPopController::createAndPopup()) {
        uiController = Handle<QKVoyageLoadingPopController>(popup);
        if (PirateProgressBar* bar = popup->progressBar()) {
            bar->Begin();
            bar->setProgress(0);
            // Creeps to 90 over 15 seconds; the last 10 percent are left to finish().
            bar->autoProgress(0, kWaitPercent, kProgressToSeconds);
        }
    }
    std::weak_ptr<bool> alive = _alive;
    // The check's result is not looked at: the loading goes on either way. The weak pointer covers
    // an answer that comes after this object is gone.
    DownloadManager::Instance().checkUpdateInGame(
        [this, alive](DownloadResult, const std::string&) {
            if (!alive.expired())
                onUpdateChecked();
        },
        nullptr);
}

void QKVoyageLoadingController::onUpdateChecked() {
    if (_released || _finishing)
        return;
    VoyageTreasureActivity* activity = VoyageTreasureActivity::getVoyageTreasureActivity();
    // A join is sent only when the voyage is in reach, the app is new enough and the player's
    // record is lacking. Otherwise the loading finishes and the scene's own test decides about the
    // entry.
    if (activity && activity->reachIsland() && activity->isMeetVersion() &&
        !activity->isJoinActivity()) {
        Log::Info(kLoadingTag, "onUpdateChecked(): joining the voyage first");
        // Set before joinActivity(), so a join event raised during that call already counts.
        _waitingForJoin = true;
        std::weak_ptr<bool> alive = _alive;
        _joinTimeout = Timer::Delay(kJoinTimeoutSeconds, [this, alive] {
            if (alive.expired() || !_waitingForJoin)
                return;
            Log::Error(kLoadingTag, "the voyage's join did not come; the loading ends");
            finish();
        });
        ActivityManager::Instance().joinActivity();
        return;
    }
    finish();
}

void QKVoyageLoadingController::onJoinActivity(IEventParam* param) {
    if (!_waitingForJoin || _finishing)
        return;
    auto* joined = dynamic_cast<joinActivityParam*>(param);
    const VoyageTreasureActivity* activity = VoyageTreasureActivity::getVoyageTreasureActivity();
    if (!joined || !activity)
        return;
    // One join event can name several activities; only a list with the voyage's id ends the wait.
    const auto& ids = joined->activityIdList;
    if (std::find(ids.begin(), ids.end(), activity->getActivityId()) == ids.end())
        return;
    finish();
}

void QKVoyageLoadingController::finish() {
    if (_released || _finishing)
        return;
    _finishing = true;
    _waitingForJoin = false;
    _joinTimeout = {};
    float current = 0;
    PirateProgressBar* bar = uiController ? uiController->progressBar() : nullptr;
    if (bar)
        current = bar->currProgress();
    // The rest of the bar runs at 50 percent a second: from 90 it takes 0.2 s, from 0 or without a
    // bar 2 s. The maximum keeps a value above 100 from giving a negative delay.
    const float seconds = std::max(0.0f, (100.0f - current) / kFinishPercentPerSecond);
    if (bar)
        bar->autoProgress(static_cast<int>(current), 100, seconds);
    std::weak_ptr<bool> alive = _alive;
    _finishTimer = Timer::Delay(seconds, [alive] {
        if (alive.expired())
            return;
        // The object leaves the slot first, so the callback finds Current() null and may start a
        // new loading. The HUD and input come back before the callback runs, so a scene that it
        // enters can hide the HUD itself.
        std::unique_ptr<QKVoyageLoadingController> self = std::move(Slot());
        std::function<void()> callback = std::move(self->loadingCallback);
        self->release();
        self.reset();
        if (callback)
            callback();
    });
}

void QKVoyageLoadingController::release() {
    // The work is done once. The loading's callback is not called here; both callers take it out
    // beforehand.
    if (_released)
        return;
    _released = true;
    ShowHud(true);
    _joinListener = {};
    _joinTimeout = {};
    if (_forbidden && UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
    _forbidden = false;
    if (Node* backdrop = voyageLoadingScene.Get())
        Node::Destroy(*backdrop);
    if (QKVoyageLoadingPopController* popup = uiController.Get())
        popup->Close();
}

}  // namespace tolvaro
