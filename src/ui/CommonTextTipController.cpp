/*
 * Shows a text tip whose place and arrow come from TipLayout. createAndPopup packs position, text
 * and close time into Args; Init binds the prefab's parts, and Open reads the arguments back by
 * index and lays the tip out through refreshUI. The order and types of the packed values must
 * match the ArgAt calls, because a value that isn't found falls back to a zero point, an empty
 * text or no timer.
 */
#include "ui/CommonTextTipController.h"

#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

CommonTextTipController* CommonTextTipController::createAndPopup(TipLayout::Point pos,
                                                                 std::string text,
                                                                 float closeTime) {
    if (UIManager::Instance().ExistsUI<CommonTextTipController>())
        return nullptr;
    return UIManager::Instance().OpenTips<CommonTextTipController>(
        Args{pos, std::move(text), closeTime});
}

void CommonTextTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Get<RectTransform>("Root");
    bgNode = bind.Get<RectTransform>("Root/Background");
    textLabel = bind.Get<Text>("Root/Background/Text");
    arrow = bind.Find("Root/Arrow");
}

void CommonTextTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    fromPos = ArgAt<TipLayout::Point>(args, 0).value_or(TipLayout::Point{});
    const float closeTime = ArgAt<float>(args, 2).value_or(0);
    if (closeTime > 0.5f) {
        // The handle lets a timer that outlives the tip do nothing.
        Handle<CommonTextTipController> self(this);
        _closeTimer = Timer::Delay(closeTime, [self] {
            if (self)
                self->Close();
        });
    }
    if (Text* label = textLabel.Get())
        label->text = ArgAt<std::string>(args, 1).value_or(std::string());
    refreshUI();
}

void CommonTextTipController::refreshUI() {
    const TipLayout::Placement p = TipLayout::PlaceTextTip(fromPos);
    if (Node* a = arrow.Get()) {
        // Without an arrowX from the layout, the arrow keeps its current x.
        if (p.arrowX)
            a->transform().position.x = *p.arrowX;
        a->transform().position.y = p.arrowY;
        a->transform().scale.y = p.arrowFlipped ? -1.0f : 1.0f;
    }
    if (RectTransform* root = rootNode.Get())
        root->pivot = {p.pivotX, p.pivotY};
    TipLayout::ApplyPosition(node(), p.position);
}

void CommonTextTipController::OnDestroy() {
    _closeTimer.Cancel();
    UITipsBase::OnDestroy();
}

}  // namespace tolvaro
