/*
 * Drives the popup that asks for a like: it logs the showing, and on a click either opens the bind
 * popup or sends the player to the fan page and closes. The close callback runs on destruction, so
 * it does not matter which way the popup was closed.
 */
#include "social/QKLikeUsController.h"

#include "core/EventManager.h"
#include "core/LogManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "social/FacebookManager.h"
#include "social/QKBindFBController.h"
#include "social/SocialServices.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKLikeUsController* QKLikeUsController::createAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKLikeUsController>({std::move(callback)});
}

void QKLikeUsController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    BindClick(bind.Get<Button>("LikeButton"), this, &QKLikeUsController::onClickLikeUs);
    BindClick(bind.Get<Button>("CloseButton"), this, &QKLikeUsController::onClose);
}

void QKLikeUsController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    LogManager::logLikeShow(kFrom);
}

void QKLikeUsController::onClickLikeUs() {
    FacebookManager& fb = FacebookManager::Instance();
    if (fb.getFbToken().empty()) {
        QKBindFBController::createAndPopup(nullptr);
        return;
    }
    // The event is requested before the page opens, so the request is in place by the time the
    // player leaves the game. The hook may be unset; the page then opens without it.
    if (const auto& raise = socialServices().raiseOnResume)
        raise(std::string(EventManager::Keys::LikeUsEnd));
    LogManager::logLikeClick(kFrom);
    fb.openFbHomePage();
    Close();
}

void QKLikeUsController::OnDestroy() {
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
