/*
 * Sends a player's message and e-mail address to the server together with the reason and product
 * id from Open. onSubmit checks the text, builds the request and keeps it in _processor, which
 * also marks the form as busy. A reply goes to OnReply and the other callback to OnFailed; both
 * release _processor, success closes the form and failure leaves it open for another try.
 */
#include "store/QKFeedbackController.h"

#include "core/LocaleManager.h"
#include "core/TrimSpace.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "net/NetErrorCode.h"
#include "net/messages/GeneralMessages.h"
#include "ui/NoticeController.h"
#include "ui/QKSmallTipController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKFeedbackController";
constexpr int kTimeoutErrorCode = -200;

}  // namespace

std::string TrimAndCap(std::string_view text, size_t maxChars) {
    // Trimming comes first, so leading spaces do not use up the limit; the cut can still leave a
    // space at the end, as "ab cd" cut to 3 gives "ab ". Counting code points keeps a multi-byte
    // character from being split.
    return std::string(utf8::FirstCodePoints(TrimSpace(text), maxChars));
}

QKFeedbackController* QKFeedbackController::CreateAndPopup(std::string reason,
                                                           std::string productId) {
    return UIManager::Instance().OpenPopup<QKFeedbackController>(
        {std::move(reason), std::move(productId)});
}

void QKFeedbackController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    contentInput = bind.Get<InputField>("ContentInput");
    emailInput = bind.Get<InputField>("EmailInput");
    warningNode = bind.Find("Warning");
    // These limits act on the input fields; onSubmit applies the same numbers again to the trimmed
    // text.
    if (InputField* content = contentInput.Get())
        content->characterLimit = static_cast<int>(kMaxContentChars);
    if (InputField* email = emailInput.Get())
        email->characterLimit = static_cast<int>(kMaxEmailChars);
    BindClick(bind.Get<Button>("SubmitButton"), this, &QKFeedbackController::onSubmit);
    BindClick(bind.Get<Button>("CloseButton"), this, &QKFeedbackController::Close);
}

void QKFeedbackController::Open(const Args& args) {
    reason = ArgAt<std::string>(args, 0).value_or(std::string());
    productId = ArgAt<std::string>(args, 1).value_or(std::string());
    UIPopupBase::Open(args);
    if (Node* warning = warningNode.Get())
        warning->SetActive(false);
}

void QKFeedbackController::onSubmit() {
    // A tap while a request is under way is ignored, so one message is not sent twice.
    if (_processor)
        return;
    const std::string content =
        TrimAndCap(contentInput ? contentInput->text() : std::string(), kMaxContentChars);
    Node* warning = warningNode.Get();
    // A message of white space only is trimmed to nothing and brings up the warning instead of a
    // request. The e-mail address is not checked and may be empty.
    if (content.empty()) {
        if (warning)
            warning->SetActive(true);
        return;
    }
    if (warning)
        warning->SetActive(false);
    auto request = std::make_shared<QKC2SGiveFeedback>();
    request->content = content;
    request->email = TrimAndCap(emailInput ? emailInput->text() : std::string(), kMaxEmailChars);
    request->reason = reason;
    request->productId = productId;
    // The callbacks may run after the form is gone; the handle then tests false and they do
    // nothing.
    Handle<QKFeedbackController> self(this);
    _processor = NetRequestProcessor::Create(
        request,
        [self](const std::string&) {
            if (self)
                self->OnFailed(NetErrorCode::getDescription(kTimeoutErrorCode));
        },
        "QKS2CGiveFeedback",
        [self](const NetManager::S2CPtr& reply) {
            if (self)
                self->OnReply(reply);
        },
        WaitingOverlay::AfterDelay, kRequestTimeout);
    // Started only after _processor is set, so that a callback finds the processor it has to
    // release.
    _processor->Process();
}

void QKFeedbackController::OnReply(const NetManager::S2CPtr& reply) {
    if (!reply || !reply->Succeed()) {
        // A refusal shows the reply's own message; with no reply object there is none to ask, so
        // the text for code -1 is used.
        OnFailed(reply ? reply->showErrorMsg() : NetErrorCode::getDescription(-1));
        return;
    }
    // Without this reset, onSubmit would ignore every later tap and sending() would stay true.
    _processor.reset();
    Log::Info(kTag, "onSubmit(): the server took the feedback");
    QKSmallTipController::createAndPopup(LocaleManager::L("contact_support_received"), {}, true);
    Close();
}

void QKFeedbackController::OnFailed(const std::string& error) {
    // The player's text stays in the form, to be sent again.
    _processor.reset();
    Log::Warning(kTag, "onSubmit(): the feedback was not taken");
    NoticeController::Show("Notice", error);
}

}  // namespace tolvaro
