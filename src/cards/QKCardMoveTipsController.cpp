/*
 * Puts one text bubble at a given point: createAndPopup packs the text, the point and the
 * direction, Open unpacks them in that same order, and refreshUI writes them to the widgets that
 * Init bound.
 */
#include "cards/QKCardMoveTipsController.h"

#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardMoveTipsController* QKCardMoveTipsController::createAndPopup(std::string content,
                                                                   TipLayout::Point pos,
                                                                   int direction) {
    UIManager& ui = UIManager::Instance();
    // A request made while a bubble is open is dropped, not queued, and the open one keeps its
    // text.
    if (ui.ExistsUI<QKCardMoveTipsController>())
        return nullptr;
    return ui.OpenTips<QKCardMoveTipsController>(Args{std::move(content), pos, direction});
}

void QKCardMoveTipsController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    bgNode = bind.Get<RectTransform>("Bg");
    contentLabel = bind.Get<Text>("Bg/Content");
    arrow = bind.Find("Arrow");
}

void QKCardMoveTipsController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    // All three arguments are needed; with fewer, the template stays as it is. An argument of the
    // wrong type falls back to its default instead.
    if (args.size() <= 2)
        return;
    content = ArgAt<std::string>(args, 0).value_or(std::string());
    pos = ArgAt<TipLayout::Point>(args, 1).value_or(TipLayout::Point{});
    direction = ArgAt<int>(args, 2).value_or(0);
    refreshUI();
}

void QKCardMoveTipsController::refreshUI() {
    if (Text* label = contentLabel.Get())
        label->text = content;
    // Any other direction keeps the template's layout. With the pivot at the top edge the
    // background extends downwards from its spot, and the arrow is turned half a circle to match.
    if (direction == 1) {
        if (RectTransform* bg = bgNode.Get())
            bg->pivot = {0.5f, 1};
        if (Node* a = arrow.Get()) {
            a->transform().rotation.z = 180;
            a->transform().position.y = kArrowBelowY;
        }
    }
    TipLayout::ApplyPosition(node(), pos);
}

}  // namespace tolvaro
