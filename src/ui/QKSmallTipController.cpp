/*
 * Shows a short text in a tip at a given position. createAndPopup hands the values over by
 * position, Open stores them, and refreshUI sizes, fills and places the nodes and starts the
 * closing timer if wanted.
 */
#include "ui/QKSmallTipController.h"

#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKSmallTipController* QKSmallTipController::createAndPopup(std::string content,
                                                           TipLayout::Point pos, bool autoClose,
                                                           Vector2 rect) {
    if (UIManager::Instance().ExistsUI<QKSmallTipController>())
        return nullptr;
    // Only a size that is zero both ways is replaced; one with a single zero is used as given.
    if (rect.x == 0 && rect.y == 0)
        rect = {400, 200};
    return UIManager::Instance().OpenTips<QKSmallTipController>(
        Args{std::move(content), pos, autoClose, rect});
}

void QKSmallTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Find("Content");
    contentLabel = bind.Get<Text>("Content/Label");
}

void QKSmallTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    content = ArgAt<std::string>(args, 0).value_or(std::string());
    fromPos = ArgAt<TipLayout::Point>(args, 1).value_or(TipLayout::Point{});
    autoClose = ArgAt<bool>(args, 2).value_or(false);
    rect = ArgAt<Vector2>(args, 3).value_or(Vector2{400, 200});
    refreshUI();
}

void QKSmallTipController::refreshUI() {
    if (Node* root = rootNode.Get())
        root->transform().size = rect;
    if (Text* label = contentLabel.Get()) {
        // The label is smaller than the tip to leave a margin: 400 x 200 gives 360 x 180.
        label->node().transform().size = {rect.x - 40, rect.y - 20};
        label->text = content;
    }
    TipLayout::ApplyPosition(node(), fromPos);
    if (autoClose) {
        // The timer holds a handle, so firing after the tip is gone does nothing. Cancelling the
        // earlier timer makes a repeated refresh start the 2.5 seconds afresh.
        Handle<QKSmallTipController> self(this);
        _closeTimer.Cancel();
        _closeTimer = Timer::Delay(2.5, [self] {
            if (self)
                self->Close();
        });
    }
}

void QKSmallTipController::OnDestroy() {
    _closeTimer.Cancel();
    UITipsBase::OnDestroy();
}

}  // namespace tolvaro
