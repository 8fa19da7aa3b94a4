/*
 * Passes the stages of a download (start, percent, end) to a PirateProgressBar that Init adds to
 * the template's ProgressBar node. The methods that use the bar fetch it through its handle and
 * skip it when it is gone, so a template without one still opens, closes and runs the finish
 * callback.
 */
#include "island/QKTargetIslandLoadingController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "ui/PirateProgressBar.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKTargetIslandLoadingController* QKTargetIslandLoadingController::Open() {
    auto* popup = UIManager::Instance().OpenPopup<QKTargetIslandLoadingController>();
    if (!popup)
        Log::Error("QKTargetIslandLoadingController",
                   "Open(): the loading popup could not be opened");
    return popup;
}

void QKTargetIslandLoadingController::Init(const Args& args) {
    UIPopupBase::Init(args);
    setDestroyImmediately(true);
    // The bar finds its parts when it is added, so it goes on once the template is built.
    if (Node* bar = node().Find("ProgressBar"))
        _progressBar = Handle<PirateProgressBar>(&bar->AddComponent<PirateProgressBar>());
    else
        Log::Error("QKTargetIslandLoadingController", "Init(): the template has no ProgressBar");
}

void QKTargetIslandLoadingController::start() {
    if (PirateProgressBar* bar = _progressBar.Get())
        bar->Begin();
}

void QKTargetIslandLoadingController::setProgress(float percent) {
    if (PirateProgressBar* bar = _progressBar.Get())
        bar->setProgress(percent);
}

// Nothing after Close() may touch a member: Init asked for the popup to be destroyed immediately.
// The callback is a parameter, so it doesn't depend on the popup.
void QKTargetIslandLoadingController::OnFinishLoading(std::function<void()> callback) {
    if (PirateProgressBar* bar = _progressBar.Get())
        bar->End();
    Close();
    if (callback)
        callback();
}

}  // namespace tolvaro
