/*
 * Carries a reason and a product id on to the feedback form. CreateAndPopup passes both as popup
 * arguments, Open stores them, and onFeedback hands them over and closes this popup.
 */
#include "store/QKContactNoticeController.h"

#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "store/QKFeedbackController.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKContactNoticeController* QKContactNoticeController::CreateAndPopup(std::string reason,
                                                                     std::string productId) {
    return UIManager::Instance().OpenPopup<QKContactNoticeController>(
        {std::move(reason), std::move(productId)});
}

void QKContactNoticeController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    BindClick(bind.Get<Button>("FeedbackButton"), this, &QKContactNoticeController::onFeedback);
    BindClick(bind.Get<Button>("CloseButton"), this, &QKContactNoticeController::Close);
}

void QKContactNoticeController::Open(const Args& args) {
    // A missing argument becomes an empty text, so the popup opens all the same.
    reason = ArgAt<std::string>(args, 0).value_or(std::string());
    productId = ArgAt<std::string>(args, 1).value_or(std::string());
    UIPopupBase::Open(args);
}

void QKContactNoticeController::onFeedback() {
    // The form's arguments are taken by value, so it does not depend on this popup's strings after
    // Close().
    QKFeedbackController::CreateAndPopup(reason, productId);
    Close();
}

}  // namespace tolvaro
