/*
 * Presents one received card in timed steps: first its back, then the turn, then the right to
 * close. Both buttons are bound from the start but do nothing until canClose is set, either by the
 * later timer or at once when there is no card.
 */
#include "cards/QKCardGetGiftController.h"

#include "cards/CardItemGain.h"
#include "cards/QKCardPackPopupController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/ui/ClickBinding.h"
#include "model/ItemChangeEventParam.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardGetGiftController* QKCardGetGiftController::createAndPopup(const Item& cardItem,
                                                                 std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKCardGetGiftController>(
        Args{cardItem, std::move(callback)});
}

void QKCardGetGiftController::Init(const Args& args) {
    CardPopupBase::Init(args);
    if (Node* n = node().Find("Text"))
        text = n->GetComponent<Text>();
    using Self = QKCardGetGiftController;
    BindClick<Self>(node(), "CloseButton", this, &Self::OnClose);
    BindClick<Self>(node(), "ViewButton", this, &Self::OnView);
}

void QKCardGetGiftController::Open(const Args& args) {
    CardPopupBase::Open(args);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    // The arguments keep the order of createAndPopup: the item at 0, the closing action at 1.
    cardId = ArgAt<Item>(args, 0).value_or(Item{}).itemId;
    // Id 0 skips the card, both timers, the sound and the log entry, so canClose has to be set
    // here or neither button would ever work.
    if (cardId == 0) {
        canClose = true;  // nothing to show: the popup may go at once
        return;
    }
    if (Node* holder = node().Find("Card"))
        card = CardItemGain::createCardItemGain(*holder, cardId);
    if (CardItemGain* gain = card.Get())
        gain->ShowBack();
    const TableCard* row = TableManager::GetCardById(cardId);
    if (Text* label = text.Get())
        label->text = LocaleManager::LFormat("card_collect_content", row ? row->name : "");
    // The timers hold a handle and test it when they fire, because the popup may be gone by then.
    Handle<QKCardGetGiftController> self(this);
    _turn = Timer::Delay(kTurnAfter, [self] {
        CardItemGain* gain = self ? self->card.Get() : nullptr;
        if (gain == nullptr)
            return;
        gain->TurnToFront();
        // The star counters are told only for a new card, and only at the turn, so they do not
        // change while the card still shows its back.
        if (gain->IsNew()) {
            ItemChangeEventParam param;
            param.ItemType = ItemType::Star;
            EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &param);
        }
    });
    _closable = Timer::Delay(kClosableAfter, [self] {
        if (self)
            self->canClose = true;
    });
    AudioManager::Instance().playEffectSound("awesome");
    CardItemGain* gain = card.Get();
    LogManager::logCardGiftCollect(cardId, gain && gain->IsNew());
}

void QKCardGetGiftController::OnClose() {
    if (canClose)
        Close();
}

void QKCardGetGiftController::OnView() {
    if (!canClose)
        return;
    QKCardPackPopupController::createAndPopup();
    Close();
}

}  // namespace tolvaro
