/*
 * Runs the rating popup and the store's two-step review flow: a request first, then a launch if
 * the request gave no error. An error at either step leads to the store page instead, and each
 * path ends by closing the popup if it still exists. An empty error text means success in both
 * callbacks.
 */
#include "social/QKRateusController.h"

#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "sdk/PlatformApps.h"
#include "sdk/ReviewService.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "QKRateusController";

void OpenStorePage(const std::string& error) {
    Log::Info(kTag, "requestFlowOperation:" + error);
    sdk::PlatformApps::Instance().OpenURL(QKRateusController::kStorePage);
}
}  // namespace

QKRateusController* QKRateusController::createAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKRateusController>({std::move(callback)});
}

void QKRateusController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    auto on = [&](const char* path, void (QKRateusController::*action)()) {
        BindClick(bind.Get<Button>(path), this, action);
    };
    on("RateButton", &QKRateusController::onRateApp);
    on("ThanksButton", &QKRateusController::onThanks);
    on("CloseButton", &QKRateusController::onClose);
}

void QKRateusController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    LogManager::logRateShow();
}

void QKRateusController::onRateApp() {
    // The flag is not reset, so one popup starts the review flow at most once, however often the
    // button is tapped.
    if (_rating)
        return;
    _rating = true;
    LogManager::logRateClick();
    LocalStorage::SetInt(LocalStorage::Key::isRatedUs, 1, LocalStorage::Scope::Player);
    Handle<QKRateusController> self(this);
    // Both review callbacks share this closure. The handle lets them finish after the popup is
    // gone; falling back to the store page does not depend on the popup.
    auto close = [self] {
        if (self)
            self->Close();
    };
    sdk::ReviewService::Instance().RequestReviewFlow([close](const std::string& error) {
        if (!error.empty()) {
            OpenStorePage(error);
            close();
            return;
        }
        sdk::ReviewService::Instance().LaunchReviewFlow([close](const std::string& launch) {
            if (launch.empty())
                Log::Info(kTag, "open review over !");
            else
                OpenStorePage(launch);
            close();
        });
    });
}

void QKRateusController::onThanks() {
    // The two ways of declining differ only in the reason they log.
    LogManager::logRateClose("clickThanks");
    Close();
}

void QKRateusController::onClose() {
    LogManager::logRateClose("clickClose");
    Close();
}

void QKRateusController::OnDestroy() {
    // Taking the callback out of the member first means it runs at most once.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
