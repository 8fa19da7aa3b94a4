/*
 * Shows the first golden card in a popup that cannot be closed at once. Open looks the card up,
 * puts its view into the holder and starts a timer; that timer sets canClose, and onClose ignores
 * taps until then.
 */
#include "cards/QKDynamicCardShowController.h"

#include <utility>

#include "cards/CardItemShow.h"
#include "cards/CardManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKDynamicCardShowController* QKDynamicCardShowController::createAndPopup(
    std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKDynamicCardShowController>(Args{std::move(callback)});
}

void QKDynamicCardShowController::Init(const Args& args) {
    CardPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    cardHolder = bind.Find("Card");
    BindClick(node(), "CloseButton", this, &QKDynamicCardShowController::onClose);
}

void QKDynamicCardShowController::Open(const Args& args) {
    CardPopupBase::Open(args);
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    cardId = CardManager::Instance().getFirstGoldCardId();
    Node* holder = cardHolder.Get();
    if (cardId == 0 || holder == nullptr) {
        // Nothing to look at: the player may close the popup at once.
        Log::Warning(ClassName, "Open(): no golden card to show");
        canClose = true;
        return;
    }
    // A view left from an earlier Open is given the new card, so that a second one is not stacked
    // in the holder.
    if (CardItemShow* shown = card.Get())
        shown->Init(cardId);
    else
        card = CardItemShow::createCardItem(cardId, *holder);
    // Cleared on each opening that shows a card, so a popup opened again makes the player wait
    // again.
    canClose = false;
    Handle<QKDynamicCardShowController> self(this);
    _closable = Timer::Delay(kClosableDelay, [self] {
        if (self)
            self->canClose = true;
    });
}

void QKDynamicCardShowController::onClose() {
    if (canClose)
        Close();
}

}  // namespace tolvaro
