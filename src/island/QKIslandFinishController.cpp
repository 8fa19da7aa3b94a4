/*
 * Runs the step between finishing an island and playing the next one. A delayed open leads to the
 * end of the show animation, which starts the fireworks and a download; the download's end starts
 * the load, and the load's end brings up the buttons. Share and next both finish in Close, which
 * hands control back through the stored action. The closing flag turns away late taps and repeated
 * closes, and callbacks handed to other services go through one guard that is disconnected on
 * destruction.
 */
#include "island/QKIslandFinishController.h"

#include <utility>

#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LogManager.h"
#include "data/DownloadManager.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityManager.h"
#include "island/IslandServices.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "ui/AudioManager.h"
#include "ui/Hud.h"
#include "ui/NoticeController.h"
#include "ui/PirateProgressBar.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKIslandFinishController";
constexpr const char* kFrom = "island_complete";

// The canvas fills the popup; on a tablet its top edge comes down by kPadTopInset and its
// bottom edge goes below the popup by kPadBottomOutset.
constexpr float kPadTopInset = 150;
constexpr float kPadBottomOutset = 100;
// Takes both edges from the popup's centre. For a height of 1000 the top is 500 - 150 = 350 and
// the bottom -500 - 100 = -600, so the canvas is 950 high and centred at -125.
void FitToTablet(Node& canvas, float popupHeight) {
    const float top = popupHeight * 0.5f - kPadTopInset;
    const float bottom = -popupHeight * 0.5f - kPadBottomOutset;
    canvas.transform().size.y = top - bottom;
    canvas.transform().position.y = (top + bottom) * 0.5f;
}

}  // namespace

// Input is blocked for the whole delay, so nothing can be tapped between the island's end and the
// popup. The timer can fire after the UI manager has gone, hence the check before the manager is
// touched again.
void QKIslandFinishController::createAndPopup(int32_t islandId, Action callback) {
    UIManager::Instance().ForbidInteract(true);
    if (Hud* hud = Hud::Current())
        hud->showEdgeNode(Hud::Edges::Hidden, Hud::Motion::Animated);
    Timer::Post(kOpenDelay, [islandId, callback = std::move(callback)]() mutable {
        if (!UIManager::HasInstance()) {
            Log::Warning(kTag, "createAndPopup(): the screens are gone; the player goes on");
            if (callback)
                callback();
            return;
        }
        UIManager::Instance().ForbidInteract(false);
        // The arguments take the callback by move, so this copy is what remains to be run when the
        // popup fails to open. On success it is dropped unused.
        Action held = callback;
        if (!UIManager::Instance().OpenPopup<QKIslandFinishController>(
                Args{islandId, std::move(callback)})) {
            Log::Error(kTag, "createAndPopup(): the popup could not be opened; the player goes on");
            if (held)
                held();
        }
    });
}

void QKIslandFinishController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleNode = bind.Find("subCanvas/titleNode");
    buttonNode = bind.Find("subCanvas/buttonNode");
    fireworksObj = bind.Find("fireworksObj");
    subCanvas = bind.Find("subCanvas");
    // The bar finds its parts when it is added, so it goes on once the template is built.
    if (Node* bar = bind.Find("subCanvas/progressBar"))
        progressBar = Handle<PirateProgressBar>(&bar->AddComponent<PirateProgressBar>());
    BindClick(bind.Get<Button>("subCanvas/buttonNode/ShareButton"), this,
              &QKIslandFinishController::onShare);
    BindClick(bind.Get<Button>("subCanvas/buttonNode/NextButton"), this,
              &QKIslandFinishController::onNext);
}

// A missing island id reads as 0 and a missing action as null. The buttons stay hidden until
// loading has ended, so the player cannot tap next while the download is still running.
void QKIslandFinishController::Open(const Args& args) {
    UIPopupBase::Open(args);
    LogManager::logShareShow(kFrom);
    _islandId = ArgAt<int32_t>(args, 0).value_or(0);
    onClose = ArgAt<Action>(args, 1).value_or(nullptr);
    Log::Info(kTag, "Open(): island " + std::to_string(_islandId) + " is reached");
    if (Node* buttons = buttonNode.Get())
        buttons->SetActive(false);
    if (PirateProgressBar* bar = progressBar.Get()) {
        bar->Begin();
        bar->setProgress(0);
    }
    if (Node* canvas = subCanvas.Get()) {
        canvas->drawOrder().layer = "UI";
        SetOrder(kRaisedOrder);
        if (DeviceHelper::Instance().IsPad())
            FitToTablet(*canvas, node().transform().size.y);
    }
}

// The download starts only here, once the show animation has ended. A popup already closing by
// then starts neither sound nor download.
void QKIslandFinishController::ShowOver() {
    UIPopupBase::ShowOver();
    if (closing)
        return;
    if (Node* fireworks = fireworksObj.Get())
        fireworks->SetActive(true);
    fireworksSoundId = AudioManager::Instance().playEffectSound("island_finish_fireworks");
    StartDownload();
}

// Runs once for the first attempt and again for each retry, so the round count is 1 plus the
// retries made. The bar is shown and begun anew each time.
void QKIslandFinishController::StartDownload() {
    ++_downloadRounds;
    SetProgressShown(true);
    if (PirateProgressBar* bar = progressBar.Get())
        bar->Begin();
    DownloadManager::Instance().downloadAll(
        _guard.Guard([this](DownloadResult result, const std::string& error) {
            OnDownloadEnd(result, error);
        }),
        _guard.Guard([this](float progress) {
            if (PirateProgressBar* bar = progressBar.Get())
                bar->setProgress(progress);
        }),
        false);
}

// An error normally ends in the notice and returns, leaving the bar up and the buttons hidden
// until a retry reports back here. Success, or an error for which no notice could be shown, goes
// on to the events and the island load.
void QKIslandFinishController::OnDownloadEnd(DownloadResult result, const std::string& error) {
    if (result == DownloadResult::Error) {
        Log::Warning(kTag, "OnDownloadEnd(): round " + std::to_string(_downloadRounds) +
                               " failed: " + error);
        // The island is not loaded from a cache that lacks it: the player retries from the
        // notice as often as needed, each round only after the count-down and a tap.
        Handle<QKIslandFinishController> self(this);
        // The notice's action holds a handle and checks it before starting the next round, since
        // the popup may be destroyed while the notice is still up.
        if (NoticeController::Show(
                "", error,
                [self] {
                    if (self)
                        self->StartDownload();
                },
                kDownloadNoticeCountdown))
            return;
        Log::Error(kTag,
                   "OnDownloadEnd(): no notice can offer the retry; the island loads with "
                   "what the cache holds");
    }
    if (PirateProgressBar* bar = progressBar.Get())
        bar->End();
    EventManager::Instance().TriggerEvent(EventManager::Keys::CreateNewActivity);
    ActivityManager& events = ActivityManager::Instance();
    events.joinActivity();
    // With no loader installed the load counts as done at once, so the buttons appear before the
    // reward below is cleared. With a loader, that clearing follows the call and does not wait for
    // its result.
    auto loaded = _guard.Guard([this](bool ok) { OnFinishLoading(ok); });
    if (const auto& load = islandServices().loadIslandAndSlot)
        load(loaded);
    else
        loaded(true);
    events.clearLevelUpDownloadReward();
}

// The buttons are shown on failure as well as on success, otherwise the player would be stuck on
// this popup. Failure also turns the fireworks off and drops the canvas from its raised order to
// 0.
void QKIslandFinishController::OnFinishLoading(bool succeeded) {
    SetProgressShown(false);
    if (!succeeded) {
        // The server already holds the new island; the player goes on and the next login
        // loads it.
        Log::Error(kTag, "OnFinishLoading(): island " + std::to_string(_islandId) +
                             " could not be loaded");
        if (Node* fireworks = fireworksObj.Get())
            fireworks->SetActive(false);
        SetOrder(0);
    } else {
        Log::Info(kTag, "OnFinishLoading(): island " + std::to_string(_islandId) +
                            " is loaded; share and next show");
    }
    if (Node* buttons = buttonNode.Get())
        buttons->SetActive(true);
}

void QKIslandFinishController::onShare() {
    if (closing)
        return;
    // The share itself is passed on as a guarded callback and may run later, which is why Share
    // tests the closing flag again.
    _passShare.Begin(_guard.Guard([this] { Share(); }));
}

void QKIslandFinishController::Share() {
    if (closing)
        return;
    LogManager::logShareClick(kFrom);
    // Whatever result comes back is logged and then treated like a tap on next, so a failed or
    // cancelled share does not hold the player here. If the popup is already closing, onNext does
    // nothing.
    FacebookManager::Instance().shareFinishLink(_islandId,
                                                _guard.Guard([this](const std::string& result) {
                                                    LogManager::logShareEnd(kFrom, result);
                                                    onNext();
                                                }));
}

void QKIslandFinishController::onNext() {
    if (closing)
        return;
    // Only islands 2 and 3 write this progress entry; island 2 gives the key "lv2" with the
    // current attack and raid counts.
    if (_islandId == 2 || _islandId == 3) {
        HProfileManager& profile = HProfileManager::Instance();
        LogManager::LogNewbie("lv" + std::to_string(_islandId),
                              "attack:" + std::to_string(profile.AttackWeapon()) +
                                  ",raid:" + std::to_string(profile.RaidWeapon()));
    }
    Close();
}

void QKIslandFinishController::Close() {
    if (closing)
        return;
    // Set before anything else runs, so a second tap or a nested call returns early and the island
    // is left once.
    closing = true;
    Log::Info(kTag, "Close(): the player goes on from island " + std::to_string(_islandId));
    UIPopupBase::Close();
    RunClose();
}

// Reached from both Close and OnDestroy. Each value is swapped out before it is used, so the
// second pass finds -1 and null and does nothing, and an action that leads back here cannot run
// twice. Sound ids of 0 or less count as no sound.
void QKIslandFinishController::RunClose() {
    if (fireworksSoundId > 0)
        AudioManager::Instance().stopAudio(std::exchange(fireworksSoundId, -1));
    if (Action cb = std::exchange(onClose, nullptr))
        cb();
}

void QKIslandFinishController::TestDowngradeSortingOrder() {
    SetOrder(0);
    if (Node* fireworks = fireworksObj.Get())
        fireworks->SetActive(false);
}

void QKIslandFinishController::SetOrder(int order) {
    if (Node* canvas = subCanvas.Get())
        canvas->drawOrder().order = order;
}

void QKIslandFinishController::SetProgressShown(bool shown) {
    if (PirateProgressBar* bar = progressBar.Get())
        bar->SetActive(shown);
}

bool QKIslandFinishController::ButtonsShown() const {
    const Node* buttons = buttonNode.Get();
    return buttons && buttons->activeSelf();
}

bool QKIslandFinishController::FireworksShown() const {
    const Node* fireworks = fireworksObj.Get();
    return fireworks && fireworks->activeSelf();
}

// The guard goes first, so pending download, load and share callbacks are cut off before the
// members go away. RunClose still runs the action when the popup is destroyed without having been
// closed.
void QKIslandFinishController::OnDestroy() {
    _guard.Disconnect();
    _passShare.Release();
    RunClose();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
