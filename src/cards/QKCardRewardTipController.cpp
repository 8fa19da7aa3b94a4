/*
 * Shows a card tip beside a point and takes it away after a given time. Open unpacks the arguments
 * into fields, refreshUI fills the card and picks one of two layouts, and adaptScreen turns the
 * point into pivot, arrow and position through TipLayout. The close timer starts at the end of
 * refreshUI, and Close cancels it.
 */
#include "cards/QKCardRewardTipController.h"

#include "cards/CardItemShow.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardRewardTipController* QKCardRewardTipController::createAndPopup(
    int32_t cardId, TipLayout::Point pos, float heightOffset, std::string iconSprite,
    int32_t reachNum, float closeTime) {
    // Open reads these values back by index 0 to 5, so their order and types must match there; a
    // value it cannot get becomes zero, empty or a default point.
    return UIManager::Instance().OpenTips<QKCardRewardTipController>(
        Args{cardId, pos, heightOffset, std::move(iconSprite), reachNum, closeTime});
}

void QKCardRewardTipController::Init(const Args& args) {
    UITipsBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    rootNode = bind.Get<RectTransform>("Root");
    bgNode = bind.Get<RectTransform>("Root/Bg");
    arrow = bind.Find("Root/Arrow");
    normalNode = bind.Find("Root/Normal");
    finalNode = bind.Find("Root/Final");
    reachLabel = bind.Get<Text>("Root/Normal/Reach");
    iconImage = bind.Get<Image>("Root/Normal/Icon");
    if (Node* card = bind.Find("Root/Card")) {
        auto* show = card->GetComponent<CardItemShow>();
        cardItem = show ? show : &card->AddComponent<CardItemShow>();
    }
}

void QKCardRewardTipController::Open(const Args& args) {
    activeTapToClose(0.5f, true);
    UITipsBase::Open(args);
    cardId = ArgAt<int32_t>(args, 0).value_or(0);
    pos = ArgAt<TipLayout::Point>(args, 1).value_or(TipLayout::Point{});
    heightOffset = ArgAt<float>(args, 2).value_or(0);
    iconSprite = ArgAt<std::string>(args, 3).value_or(std::string());
    reachNum = ArgAt<int32_t>(args, 4).value_or(0);
    closeTime = ArgAt<float>(args, 5).value_or(0);
    refreshUI();
}

void QKCardRewardTipController::refreshUI() {
    if (CardItemShow* card = cardItem.Get())
        card->Init(cardId);
    // The icon name picks the layout: with one, the normal part shows the number and the icon;
    // without one, the final part shows and reachNum goes unused.
    const bool normal = !iconSprite.empty();
    if (Node* n = finalNode.Get())
        n->SetActive(!normal);
    if (Node* n = normalNode.Get())
        n->SetActive(normal);
    if (normal) {
        if (Text* reach = reachLabel.Get())
            reach->text = std::to_string(reachNum);
        if (Image* icon = iconImage.Get())
            icon->sprite = iconSprite;
    }
    adaptScreen();
    Handle<QKCardRewardTipController> self(this);
    _closeTimer = Timer::Delay(closeTime, [self] {
        if (self)
            self->Close();
    });
}

// The same rule as the reward tips: flip towards the middle near an edge, hang below the point
// near the top.
void QKCardRewardTipController::adaptScreen() {
    RectTransform* root = rootNode.Get();
    // A missing root counts as size zero, so the tip is still placed from the point alone.
    const Vector2 size = root ? root->sizeDelta() : Vector2{};
    placed = TipLayout::PlaceRewardTip(size.x, size.y, pos, heightOffset);
    if (Node* a = arrow.Get()) {
        // arrowX is optional; without it the arrow keeps the x it already has.
        if (placed.arrowX)
            a->transform().position.x = *placed.arrowX;
        a->transform().position.y = placed.arrowY;
        a->transform().rotation.z = placed.arrowFlipped ? 180.0f : 0.0f;
    }
    for (RectTransform* rect : {root, bgNode.Get()})
        if (rect != nullptr)
            rect->pivot = {placed.pivotX, placed.pivotY};
    TipLayout::ApplyPosition(node(), placed.position);
}

void QKCardRewardTipController::Close() {
    // A close before the time is up must stop the timer, or it would call Close a second time on a
    // tip that still exists.
    _closeTimer.Cancel();
    UITipsBase::Close();
}

}  // namespace tolvaro
