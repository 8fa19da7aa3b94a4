/*
 * Shows one card and lets the player send a spare copy or ask for a missing one. Open keeps its
 * own copy of the card row, and the later steps read that copy and do nothing without it. One
 * handler, OnButton, serves both the send and the ask button and picks its path from the number of
 * copies held at the moment of the click. Golden cards must pass Tradable before either path goes
 * on, while a repeating timer keeps the golden-trade part up to date.
 */
#include "cards/QKCardItemPopupController.h"

#include <algorithm>

#include "cards/CardItemShow.h"
#include "cards/CardManager.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardSendController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/GoldenCardTradeActivity.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "social/QKBindFBController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr int32_t kGoldenGrade = 5;
constexpr double kGoldenTradeTick = 1;

}  // namespace

QKCardItemPopupController* QKCardItemPopupController::createAndPopup(const TableCard& card) {
    return UIManager::Instance().OpenPopup<QKCardItemPopupController>(Args{card});
}

// A grade below 5 passes without a look at the list; from grade 5 up the card's id must be in
// CardManager's current list, and an absent list means no. So a grade 4 card is always tradable,
// while a grade 5 card whose id is not listed is refused.
bool QKCardItemPopupController::Tradable(const TableCard& card) {
    if (card.grade < kGoldenGrade)
        return true;
    const auto golden = CardManager::Instance().getTradableGoldenCards();
    return golden && std::find(golden->begin(), golden->end(), card.id) != golden->end();
}

void QKCardItemPopupController::Init(const Args& args) {
    CardPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    newObj = bind.Find("New");
    sendNode = bind.Find("SendNode");
    askNode = bind.Find("AskNode");
    goldenTradeNode = bind.Find("GoldenTrade");
    goldenTradeBg = bind.Get<Image>("GoldenTrade");
    goldenTradeText = bind.Get<Text>("GoldenTrade/Text");
    goldenTradeTimer = bind.Get<Text>("GoldenTrade/Timer");
    using Self = QKCardItemPopupController;
    BindClick<Self>(node(), "SendNode/SendButton", this, &Self::OnButton);
    BindClick<Self>(node(), "AskNode/AskButton", this, &Self::OnButton);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardItemPopupController::Open(const Args& args) {
    CardPopupBase::Open(args);
    // Without a card argument the popup stays open but gets no listener, card picture or timer.
    card = ArgAt<TableCard>(args, 0);
    if (!card)
        return;
    _connections += EventManager::Instance().AddListener(EventManager::Keys::CardRefresh, this,
                                                         &QKCardItemPopupController::OnCardRefresh);
    if (Node* holder = node().Find("Card"))
        cardItem = CardItemShow::createCardItem(card->id, *holder);
    // Exactly one of the two parts is shown. The choice is made once here and need not be updated,
    // because a change of cards closes the popup.
    const bool owned = HProfileManager::Instance().HasCard(card->id);
    if (Node* n = sendNode.Get())
        n->SetActive(owned);
    if (Node* n = askNode.Get())
        n->SetActive(!owned);
    if (Node* n = newObj.Get())
        n->SetActive(CardManager::Instance().isCardNew(card->id));
    // Draws the part right away instead of waiting for a tick. It must come before the timer is
    // set, since it empties the timer handle when there is nothing to show.
    RefreshGoldenTrade();
    if (card->grade >= kGoldenGrade && Tradable(*card)) {
        // The callback holds a handle rather than a bare pointer, so a tick that comes after the
        // popup is gone does nothing.
        Handle<QKCardItemPopupController> self(this);
        _goldenTradeTimer = Timer::Repeat(kGoldenTradeTick, [self] {
            if (self)
                self->RefreshGoldenTrade();
        });
    }
}

void QKCardItemPopupController::RefreshGoldenTrade() {
    const GoldenCardTradeActivity* trade = GoldenCardTradeActivity::getOpenGoldenTrade();
    // The card is tested before its grade is read, and a true result also guarantees that trade is
    // not null for the lines below.
    const bool shown = card && card->grade >= kGoldenGrade && trade && Tradable(*card);
    if (Node* n = goldenTradeNode.Get())
        n->SetActive(shown);
    if (!shown) {
        // Lets go of the timer once there is nothing left to count down, for instance on the first
        // tick after the event ends.
        _goldenTradeTimer = {};
        return;
    }
    if (Image* bg = goldenTradeBg.Get())
        if (auto sprite = trade->getSpriteByName("golden_trade_golden_title"))
            bg->sprite = *sprite;
    if (Text* text = goldenTradeText.Get())
        text->text = LocaleManager::LFormat(HProfileManager::Instance().HasCard(card->id)
                                                ? "goldentrade_desc_send"
                                                : "goldentrade_desc_ask");
    if (Text* timer = goldenTradeTimer.Get())
        timer->text = LocaleManager::LFormat("goldentrade_ends_in", trade->getLeftTimeInStr());
}

void QKCardItemPopupController::Tip(const char* key) {
    // Every tip is placed from the send part, those of the ask path too, or from the popup's own
    // node if the template has no such part. A spot at y = 2 puts the bubble at 2.5.
    const Node* at = sendNode ? sendNode.Get() : &node();
    const Vector3 p = WorldPosition(*at);
    QKCardMoveTipsController::createAndPopup(LocaleManager::LFormat(key),
                                             {p.x, p.y + kTipAbove, p.z}, 0);
}

void QKCardItemPopupController::OnButton() {
    if (!card || _asking)
        return;
    const bool golden = card->grade >= kGoldenGrade;
    // Counted afresh on each click, so the path follows the cards held now and not the button that
    // was pressed.
    const int32_t count = HProfileManager::Instance().GetCardCount(card->id);
    if (count > 0) {
        // Tested before the single-copy rule, so a golden card outside the trade gets this tip
        // even when only one copy is held.
        if (golden && !Tradable(*card))
            return Tip("cardsend_tips2");
        // The last copy is never sent: one copy ends in a tip, two or more open the send popup.
        if (count == 1)
            return Tip("cardsend_tips1");
        QKCardSendController::createAndPopup(card->id);
        return;
    }
    if (golden && !Tradable(*card))
        return Tip("cardsend_tips3");
    FacebookManager& social = FacebookManager::Instance();
    // Without a login the click only opens the binding popup. _asking is still false here, so the
    // player can log in and press again.
    if (!social.isFBLogin()) {
        QKBindFBController::createAndPopup({});
        return;
    }
    // Blocks a second request while the share is under way. It is not reset, because the share
    // callback closes the popup whatever the result.
    _asking = true;
    // The same number goes into both log entries, which ties a success to its request.
    const int64_t showId = TimeUtil::getTimeStamp();
    LogManager::logCardAsk(showId, card->id);
    Handle<QKCardItemPopupController> self(this);
    social.shareCardLink(card->id, [self, showId](const std::string& result) {
        // Logged before the popup is checked, so a share that succeeds after the popup has gone is
        // still recorded.
        if (result == "success")
            LogManager::logCardAskSuccess(showId);
        if (self)
            self->Close();
    });
}

void QKCardItemPopupController::OnCardRefresh(IEventParam*) {
    Close();
}

}  // namespace tolvaro
