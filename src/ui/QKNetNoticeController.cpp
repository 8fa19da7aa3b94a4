/*
 * Opens a one-button notice, shows its text, and on a click runs the callback and then closes if
 * asked to.
 */
#include "ui/QKNetNoticeController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKNetNoticeController* QKNetNoticeController::Show(std::string content, Callback yesCallback,
                                                   bool needClose) {
    // Both values are copied into the arguments, not moved, because the error message below still
    // needs content.
    QKNetNoticeController* notice = UIManager::Instance().OpenPopup<QKNetNoticeController>(
        Args{content, yesCallback, needClose});
    if (notice == nullptr)
        Log::Error("QKNetNoticeController", "Show(): the notice could not be opened: " + content);
    return notice;
}

void QKNetNoticeController::Init(const Args& args) {
    UIHighestPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    content = bind.Get<Text>("Content");
    button = bind.Get<Button>("OkButton");
    BindClick(button, this, &QKNetNoticeController::onClickYes);
}

void QKNetNoticeController::Open(const Args& args) {
    UIHighestPopupBase::Open(args);
    // An argument that is absent leaves its member unchanged, so needClose stays true by default.
    if (auto text = ArgAt<std::string>(args, 0))
        contentStr = *text;
    if (auto callback = ArgAt<Callback>(args, 1))
        onYesCallback = *callback;
    if (auto close = ArgAt<bool>(args, 2))
        needClose = *close;
    refreshUI();
}

void QKNetNoticeController::refreshUI() {
    if (Text* text = content.Get())
        text->text = contentStr;
}

void QKNetNoticeController::onClickYes() {
    // The callback may destroy this notice. A local copy keeps the function alive while it runs,
    // and the handle is tested first so that needClose is not read from a dead object.
    Handle<QKNetNoticeController> self(this);
    if (Callback callback = onYesCallback)
        callback();
    if (self && needClose && !IsDestroyed())
        Close();
}

}  // namespace tolvaro
