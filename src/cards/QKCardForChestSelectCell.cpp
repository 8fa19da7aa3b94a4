/*
 * Fills one row of the recycle screen's list and handles the plus and minus buttons of its cards.
 * The items keep no selection of their own: they read the count from the screen, change it there
 * and redraw from it. Since one shared limit decides whether a card can still be added, a change
 * that matters to the others goes round as an event, which a filled item hears until it is hidden.
 * Bind has to run before Fill.
 */
#include "cards/QKCardForChestSelectCell.h"

#include <string>

#include "cards/CardItemShow.h"
#include "cards/QKCardForChestController.h"
#include "core/EventManager.h"
#include "engine/ui/ClickBinding.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

void Show(const Handle<Node>& part, bool shown) {
    if (Node* p = part.Get())
        p->SetActive(shown);
}

}  // namespace

void QKCardForChestCardItem::Bind() {
    Node& root = node();
    if (Node* n = root.Find("NumberLabel"))
        numberLabel = n->GetComponent<Text>();
    addButton = root.Find("AddButton");
    buttonAddDisable = root.Find("AddDisable");
    minusButton = root.Find("MinusButton");
    BindClick(root, "AddButton", this, &QKCardForChestCardItem::OnAdd);
    BindClick(root, "MinusButton", this, &QKCardForChestCardItem::OnMinus);
}

void QKCardForChestCardItem::Fill(int32_t id, QKCardForChestController& screen) {
    _screen = &screen;
    cardId = id;
    node().SetActive(true);
    isEnable = true;
    // The card view is made once and only initialised again when the slot is filled with another
    // card.
    if (!cardItem)
        if (Node* holder = node().Find("Card"))
            cardItem = CardItemShow::createCardItem(id, *holder);
    if (CardItemShow* card = cardItem.Get())
        card->Init(id);
    // One copy is held back: with 4 owned, 3 can be selected.
    cardCount = HProfileManager::Instance().GetCardCount(id) - 1;
    // A refill keeps the existing connection, so one event does not refresh the item twice.
    if (!_fullListener.Connected())
        _fullListener = EventManager::Instance().AddListener(
            EventManager::Keys::CardTradeFull, this, &QKCardForChestCardItem::OnTradeFull);
    Refresh();
}

void QKCardForChestCardItem::Hide() {
    isEnable = false;
    _fullListener.Disconnect();
    node().SetActive(false);
}

void QKCardForChestCardItem::Refresh() {
    if (_screen == nullptr)
        return;
    const int32_t n = _screen->getSelectCardCount(cardId);
    Show(minusButton, n > 0);
    if (CardItemShow* card = cardItem.Get()) {
        if (Image* icon = card->iconImage.Get())
            icon->material = n == 0 ? ImageMaterial::GrayScale : ImageMaterial::Default;
        for (const auto& star : card->stars)
            if (QKCardItemStar* mark = star.Get(); mark && mark->node().activeSelf())
                mark->Init(n > 0);
    }
    if (Text* label = numberLabel.Get())
        label->text = std::to_string(n) + "/" + std::to_string(cardCount);
    // Two limits apply: this card's spare copies and the room left in the whole selection. With 2
    // of 3 selected the plus still goes once the screen takes no more.
    const bool canAdd = n < cardCount && _screen->canAddCard();
    Show(addButton, canAdd);
    Show(buttonAddDisable, !canAdd);
}

void QKCardForChestCardItem::OnAdd() {
    if (_screen == nullptr || !_screen->canAddCard() ||
        _screen->getSelectCardCount(cardId) >= cardCount)
        return;
    _screen->updateSelectCard(cardId, 1);
    Refresh();
    // The other cards need a redraw only when this addition used up the room.
    if (!_screen->canAddCard())
        EventManager::Instance().TriggerEvent(EventManager::Keys::CardTradeFull);
}

void QKCardForChestCardItem::OnMinus() {
    if (_screen == nullptr || _screen->getSelectCardCount(cardId) <= 0)
        return;
    _screen->updateSelectCard(cardId, -1);
    // Sent after each removal, as it may free room for other cards; this item redraws through its
    // own listener.
    EventManager::Instance().TriggerEvent(EventManager::Keys::CardTradeFull);
}

void QKCardForChestCardItem::OnTradeFull(IEventParam*) {
    if (isEnable)
        Refresh();
}

void QKCardForChestSelectCell::Bind() {
    for (int k = 0; k < kColumns; ++k) {
        Node* slot = node().Find("Item" + std::to_string(k));
        // Stopping at the first gap keeps an item's position in the vector equal to its slot
        // number.
        if (slot == nullptr)
            break;
        auto* item = slot->GetComponent<QKCardForChestCardItem>();
        if (item == nullptr) {
            item = &slot->AddComponent<QKCardForChestCardItem>();
            item->Bind();
        }
        items.emplace_back(item);
    }
}

void QKCardForChestSelectCell::Fill(int row, const std::vector<int32_t>& cardIdList,
                                    QKCardForChestController& screen) {
    for (size_t k = 0; k < items.size(); ++k) {
        QKCardForChestCardItem* item = items[k].Get();
        if (item == nullptr)
            continue;
        // Row 2, slot 1 gives 2 * 3 + 1 = 7; in a list of 7 cards that is past the end, so the
        // slot is hidden.
        const size_t at = static_cast<size_t>(row) * kColumns + k;
        if (at < cardIdList.size())
            item->Fill(cardIdList[at], screen);
        else
            item->Hide();
    }
}

}  // namespace tolvaro
