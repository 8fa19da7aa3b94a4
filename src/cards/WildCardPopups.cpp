/*
 * Runs the wild card's four popups on one pattern: createAndPopup packs the arguments by position,
 * Init binds the buttons, and Open reads the arguments back in the same order, with a default for
 * one that is absent. The order in createAndPopup and the indexes in Open must therefore change
 * together. Replies and timers reach a popup through a handle, since it may be gone by the time
 * they run.
 */
#include "cards/WildCardPopups.h"

#include <utility>

#include "cards/CardItemGain.h"
#include "cards/CardItemShow.h"
#include "cards/CardManager.h"
#include "cards/QKCardPopupController.h"
#include "cards/QKWildCardController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "net/NetErrorCode.h"
#include "net/messages/CardMessages.h"
#include "profile/HProfileManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// An empty path means the root itself. When the node or its Button is missing, the tap is dropped
// silently.
void BindTap(Node& root, std::string_view path, std::function<void()> tap) {
    Node* n = path.empty() ? &root : root.Find(path);
    if (auto* button = n ? n->GetComponent<Button>() : nullptr)
        button->onClick.AddListener(std::move(tap));
}

}  // namespace

QKWildCardConfirmController* QKWildCardConfirmController::createAndPopup(const Item& wildCard,
                                                                         int32_t cardId) {
    return UIManager::Instance().OpenPopup<QKWildCardConfirmController>(Args{wildCard, cardId});
}

void QKWildCardConfirmController::Init(const Args& args) {
    UIPopupBase::Init(args);
    using Self = QKWildCardConfirmController;
    BindClick<Self>(node(), "ConfirmButton", this, &Self::OnConfirm);
    BindClick<Self>(node(), "CancelButton", this, &Self::Close);
}

void QKWildCardConfirmController::Open(const Args& args) {
    UIPopupBase::Open(args);
    wildCardItem = ArgAt<Item>(args, 0).value_or(Item{});
    // A missing or mistyped id becomes 0, which OnConfirm refuses to send.
    cardId = ArgAt<int32_t>(args, 1).value_or(0);
    if (Node* holder = node().Find("Card"))
        CardItemShow::createCardItem(cardId, *holder);
    const TableCard* card = TableManager::GetCardById(cardId);
    if (Node* n = node().Find("Text"))
        if (auto* text = n->GetComponent<Text>())
            text->text = LocaleManager::LFormat("wildcard_desc_chose", card ? card->name : "");
}

void QKWildCardConfirmController::OnConfirm() {
    // One request at a time: taps are ignored while netFlag is set. The flag takes the result of
    // the call, so a false result leaves the button usable for another try.
    if (netFlag || cardId == 0)
        return;
    Handle<QKWildCardConfirmController> self(this);
    netFlag = CardManager::Instance().ExchangeWildCard(
        wildCardItem, cardId, [self](const std::shared_ptr<QKS2CExchangeWildCard>& reply) {
            if (self)
                self->OnReply(reply);
        });
}

// A null reply counts as a time-out. Both failures leave the popup open with the flag cleared, so
// the player can confirm again; success alone closes it.
void QKWildCardConfirmController::OnReply(const std::shared_ptr<QKS2CExchangeWildCard>& reply) {
    netFlag = false;
    if (!reply) {
        NoticeController::Show("", NetErrorCode::getDescription(NetErrorCode::TimeOut::TIMEOUT));
        return;
    }
    if (!reply->Succeed()) {
        NoticeController::Show("", reply->showErrorMsg());
        return;
    }
    Close();
}

QKWildCardChooseOverController* QKWildCardChooseOverController::createAndPopup(
    int32_t cardId, std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKWildCardChooseOverController>(
        Args{cardId, std::move(callback)});
}

void QKWildCardChooseOverController::Init(const Args& args) {
    CardPopupBase::Init(args);
    const auto tap = OwnerClick(this, &QKWildCardChooseOverController::OnTap);
    // The whole popup and its close button share one handler, so both obey the same delay.
    BindTap(node(), "", tap);
    BindTap(node(), "CloseButton", tap);
}

void QKWildCardChooseOverController::Open(const Args& args) {
    CardPopupBase::Open(args);
    cardId = ArgAt<int32_t>(args, 0).value_or(0);
    _then = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    // The set of the card opens once the popup is gone, then the caller goes on.
    closeCallback = [id = cardId, then = _then] {
        // The id and the continuation were captured by value, so nothing here reads the popup's
        // own fields. The event goes first, letting its listeners update before the set opens.
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnWildCardEvent);
        // The set's id is the card's without its last two digits: card 1203 gives 1203 / 100 = 12.
        // If no such set exists, the continuation still runs.
        if (const TableCardPack* pack = TableManager::GetCardPackById(id / 100))
            QKCardPopupController::createAndPopup(*pack);
        if (then)
            then();
    };
    if (Node* holder = node().Find("Card"))
        card = CardItemGain::createCardItemGain(*holder, cardId);
    // The mark shows at a count of exactly 1; with 2 copies held it is hidden.
    if (CardItemGain* gain = card.Get())
        if (Node* mark = gain->newObj.Get())
            mark->SetActive(HProfileManager::Instance().GetCardCount(cardId) == 1);
    Handle<QKWildCardChooseOverController> self(this);
    _closable = Timer::Delay(kClosableAfter, [self] {
        if (!self)
            return;
        // Closing is allowed at the same moment as the card turns over, so a tap before then
        // cannot skip the reveal.
        self->canClose = true;
        if (CardItemGain* gain = self->card.Get())
            gain->TurnToFront();
    });
}

void QKWildCardChooseOverController::OnTap() {
    if (canClose)
        Close();
}

QKWildCardTipController* QKWildCardTipController::createAndPopup(const Item& wildCard) {
    return UIManager::Instance().OpenPopup<QKWildCardTipController>(Args{wildCard});
}

void QKWildCardTipController::Init(const Args& args) {
    UIPopupBase::Init(args);
    timerLabel =
        node().Find("TimerLabel") ? node().Find("TimerLabel")->GetComponent<Text>() : nullptr;
    using Self = QKWildCardTipController;
    // CloseButton gives up the choice and leaves the screen too, while ChooseButton closes just
    // this warning.
    BindClick<Self>(node(), "CloseButton", this, &Self::OnLeave);
    BindClick<Self>(node(), "ChooseButton", this, &Self::Close);
}

void QKWildCardTipController::Open(const Args& args) {
    UIPopupBase::Open(args);
    wildCardItem = ArgAt<Item>(args, 0).value_or(Item{});
    auto tick = [self = Handle<QKWildCardTipController>(this)] {
        if (self)
            if (Text* label = self->timerLabel.Get())
                label->text = QKWildCardController::ExpiryText(self->wildCardItem);
    };
    // Called once by hand so the label does not wait for the timer's first tick.
    tick();
    _timer = Timer::Repeat(1, tick);
}

void QKWildCardTipController::OnLeave() {
    // The list screen may already be gone; then the warning closes alone.
    if (auto* screen = UIManager::Instance().FindUI<QKWildCardController>())
        screen->Close();
    Close();
}

QKWildCardGetController* QKWildCardGetController::createAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKWildCardGetController>(Args{std::move(callback)});
}

void QKWildCardGetController::Init(const Args& args) {
    CardPopupBase::Init(args);
    BindTap(node(), "Bg", OwnerClick(this, &QKWildCardGetController::OnTap));
}

void QKWildCardGetController::Open(const Args& args) {
    CardPopupBase::Open(args);
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    Handle<QKWildCardGetController> self(this);
    _closable = Timer::Delay(kClosableAfter, [self] {
        if (self)
            self->canClose = true;
    });
}

void QKWildCardGetController::OnTap() {
    if (!canClose)
        return;
    // Cleared first, so a second tap while the popup is closing cannot raise the event again.
    canClose = false;
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnWildCardEvent);
    Close();
}

void QKWildCardGetController::Update() {
    // Scaled by the frame's time to keep the speed independent of frame rate: at -3 degrees a
    // second, a frame of 0.02 s turns the light by -0.06.
    if (Node* light = node().Find("Light"))
        light->transform().rotation.z +=
            kLightDegreesPerSecond * static_cast<float>(Time::deltaTime());
}

}  // namespace tolvaro
