/*
 * Shows a text bubble for three seconds. createAndPopup packs its four values into Args, and Open
 * reads them back by position, so the order must match in both. Init binds the widgets before
 * refreshUI writes the fields to them and starts the closing timer.
 */
#include "ui/QKTipsController.h"

#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKTipsController* QKTipsController::createAndPopup(std::string content, Vector2 size, int fontSize,
                                                   bool needArrow) {
    return UIManager::Instance().OpenTips<QKTipsController>(
        Args{std::move(content), size, fontSize, needArrow});
}

void QKTipsController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    background = bind.Get<Image>("Background");
    contentLabel = bind.Get<Text>("Background/Content");
}

void QKTipsController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    // With fewer than four arguments nothing is drawn and no closing timer starts.
    if (args.size() <= 3)
        return;
    contentStr = ArgAt<std::string>(args, 0).value_or(std::string());
    backgroundSize = ArgAt<Vector2>(args, 1).value_or(Vector2{});
    // Only the width is tested: {0, 300} becomes 418 x 242, while {300, 0} stays.
    if (backgroundSize.x == 0)
        backgroundSize = {418, 242};
    fontSize = ArgAt<int>(args, 2).value_or(0);
    if (fontSize == 0)
        fontSize = 34;
    needArrow = ArgAt<bool>(args, 3).value_or(false);
    refreshUI();
}

void QKTipsController::refreshUI() {
    if (Image* bg = background.Get())
        bg->node().transform().size = backgroundSize;
    if (Text* label = contentLabel.Get()) {
        label->fontSize = fontSize;
        label->text = contentStr;
    }
    Handle<QKTipsController> self(this);
    // A repeated refresh starts the three seconds anew.
    _closeTimer.Cancel();
    _closeTimer = Timer::Delay(3, [self] {
        if (self)
            self->onClose();
    });
}

void QKTipsController::onClose() {
    // Close runs once, however often onClose is called.
    if (onceFlag)
        return;
    onceFlag = true;
    Close();
}

void QKTipsController::OnDestroy() {
    _closeTimer.Cancel();
    UITipsBase::OnDestroy();
}

}  // namespace tolvaro
