/*
 * Adds a lock cover, trade marks and a click to the big card view. Bind and Init both run the base
 * version first, since the rest builds on its parts and card state. Calls that may come before
 * binding go through EnsureBound.
 */
#include "cards/CardItem.h"

#include "core/LocaleManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

void CardItem::Bind() {
    CardItemBig::Bind();
    _starItems = starsObj;
    _alphaBack = Part("AlphaBack");
    lockObj = Part("Lock");
    if (Node* n = Part("Lock/Text"))
        lockText = n->GetComponent<Text>();
    holderNode = Part("Holder");
    goldenTradeBack = Part("GoldenTradeBack");
    goldenTradeIcon = Part("GoldenTradeIcon");
    BindClick(node(), "", this, &CardItem::OnClick);
}

void CardItem::Init(int32_t cardId) {
    CardItemBig::Init(cardId);
    for (const Handle<Node>& part : {extraQuantityObj, _starItems})
        if (Node* n = part.Get())
            n->transform().scale = {1.5f, 1.5f, 1};
    refreshLock();
    if (showFlag)
        SetActive(newObj, _unlocked && !Owned());
}

void CardItem::refreshLock() {
    EnsureBound();
    // Without card data nothing counts as locked, which also keeps the text below from reading a
    // missing row.
    const bool locked = _data && !_unlocked;
    SetActive(lockObj, locked);
    if (Text* text = lockText.Get(); text && locked)
        text->text = LocaleManager::LFormat("card_unlock_island", _data->unlockIslandId);
}

void CardItem::OnClick() {
    // Display-only, flagged, locked and empty cards ignore the click, so openDetail only ever
    // receives a real card.
    if (showOnly || showFlag || isLocked() || !_data)
        return;
    if (openDetail)
        openDetail(*_data);
}

void CardItem::setScale(float scale) {
    EnsureBound();
    if (Node* holder = holderNode.Get())
        holder->transform().scale = {scale, scale, 1};
}

void CardItem::setCardStarLight(bool light) {
    for (const Handle<QKCardItemStar>& star : stars)
        if (QKCardItemStar* s = star.Get())
            s->Init(light);
}

void CardItem::setShowOnly(bool flag) {
    EnsureBound();
    showOnly = flag;
    // Only hides: clearing the flag does not bring the quantity back.
    if (flag)
        SetActive(extraQuantityObj, false);
}

}  // namespace tolvaro
