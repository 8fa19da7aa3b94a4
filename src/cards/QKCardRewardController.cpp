/*
 * Runs the single-card reward popup. The card item and the finishing action travel in the popup's
 * arguments; Open stores them, and the Init without arguments shows the card's back and starts two
 * timers from the same moment. One turns the card over, the other sets animOver, the flag onClose
 * tests before it lets the popup go.
 */
#include "cards/QKCardRewardController.h"

#include "cards/CardItemGain.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "model/ItemChangeEventParam.h"
#include "ui/AudioManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

QKCardRewardController* QKCardRewardController::createAndPopup(const Item& cardItem,
                                                               std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKCardRewardController>(
        Args{cardItem, std::move(callback)});
}

void QKCardRewardController::Init(const Args& args) {
    CardPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    if (Node* card = bind.Find("Card")) {
        // The component is added only when the node has none, so a repeated Init keeps working
        // with the same one.
        auto* gain = card->GetComponent<CardItemGain>();
        cartItemGain = gain ? gain : &card->AddComponent<CardItemGain>();
    }
    BindClick(node(), "CloseButton", this, &QKCardRewardController::onClose);
}

void QKCardRewardController::Open(const Args& args) {
    CardPopupBase::Open(args);
    cardId = ArgAt<Item>(args, 0).value_or(Item{}).itemId;
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    Init();
}

void QKCardRewardController::Init() {
    CardItemGain* card = cartItemGain.Get();
    if (cardId == 0 || card == nullptr) {
        // Nothing to turn over: the player may close the popup at once.
        Log::Warning(ClassName, "Init(): no card to show");
        if (card != nullptr)
            card->node().SetActive(false);
        animOver = true;
        return;
    }
    card->Init(cardId);
    animOver = false;
    card->ShowBack();
    // Read once and copied into the timer, so the turn acts on the answer from the moment the card
    // was shown.
    const bool isNew = card->IsNew();
    AudioManager::Instance().playSound("awesome");
    Handle<QKCardRewardController> self(this);
    _turnTimer = Timer::Delay(kTurnDelay, [self, isNew] {
        if (!self)
            return;
        if (CardItemGain* gain = self->cartItemGain.Get())
            gain->TurnToFront();
        if (isNew) {
            // The star change is announced with the turn and not on opening, so its listeners
            // react at 0.4 s, and only for a new card.
            ItemChangeEventParam param;
            param.ItemType = ItemType::Star;
            EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &param);
        }
    });
    _closableTimer = Timer::Delay(kClosableDelay, [self] {
        if (self)
            self->animOver = true;
    });
}

// Taps before animOver are dropped, not kept for later: the player has to tap again after 1 s.
void QKCardRewardController::onClose() {
    if (!animOver)
        return;
    if (CardItemGain* card = cartItemGain.Get())
        card->hideFlyStarNode();
    Close();
}

}  // namespace tolvaro
