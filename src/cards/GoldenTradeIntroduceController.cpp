/*
 * Shows the event's golden cards and lets the player send spares or ask friends for missing ones.
 * Init prepares the card widgets and buttons once, Open subscribes to card changes and draws, and
 * refreshUI redraws every slot on each change. Card ids come from cardAt, whose 0 means an empty
 * slot throughout, and GoldenTradeButton::For turns a card's state into the look of its button. A
 * click reads the card count anew from the profile instead of relying on what was last drawn.
 */
#include "cards/GoldenTradeIntroduceController.h"

#include "cards/QKCardSendController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "engine/ui/ClickBinding.h"
#include "events/GoldenCardTradeActivity.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "social/QKBindFBController.h"

namespace tolvaro {
namespace {

Color ColorOf(UIColorValue c) {
    return Color{c.R(), c.G(), c.B(), c.A()};
}

std::string Slot(const char* prefix, size_t index) {
    return prefix + std::to_string(index);
}

}  // namespace

GoldenTradeButton GoldenTradeButton::For(bool locked, int32_t owned) {
    GoldenTradeButton b;
    b.label = "gift_button_send";
    // Locked wins over the count: a locked card reads "card_ask" whatever is owned and shows no
    // tip. Unlocked, 1 copy gives a grey send button with the tip, 0 an enabled ask button, and 3
    // a green send button.
    if (locked || owned == 1) {
        b.sprite = "common_button_grey";
        b.enabled = false;
        b.labelColor = UIColor::GreyButtonColor;
        b.shadowColor = UIColor::GreyButtonShadowColor;
        if (locked)
            b.label = "card_ask";
    } else if (owned <= 0) {
        b.label = "card_ask";
        b.sprite = "common_button_darkblue";
        b.sharedAtlas = true;
    } else {
        b.sprite = "common_button_green";
    }
    b.tip = !locked && owned == 1;
    return b;
}

void GoldenTradeIntroduceController::Init(const Args& args) {
    ActivityIntroducePopup::Init(args);
    for (size_t i = 0; i < kSlots; ++i) {
        if (Node* slot = Part(Slot("Cards/Card", i))) {
            auto* card = slot->GetComponent<CardItem>();
            // A CardItem already on the slot is reused, so the node doesn't end up with two. Where
            // the template lacks the slot the handle stays empty, and refreshUI skips the drawing.
            cardItems[i] = card ? card : &slot->AddComponent<CardItem>();
            cardItems[i]->setScale(kCardScale);
        }
        if (Node* n = Part(Slot("Button", i)))
            if (auto* b = n->GetComponent<Button>()) {
                BindClick(b, this,
                          [i](GoldenTradeIntroduceController& owner) { owner.onClick(i); });
            }
    }
}

void GoldenTradeIntroduceController::Open(const Args& args) {
    _cardRefresh = EventManager::Instance().AddListener(
        EventManager::Keys::CardRefresh, this, &GoldenTradeIntroduceController::onRefreshCard);
    ActivityIntroducePopup::Open(args);
    refreshUI();
}

void GoldenTradeIntroduceController::initLocale() {
    SetText("TextLabel1", LocaleManager::L("reward_goldencard"));
    SetText("TextLabel2", LocaleManager::L("goldentrade_title2"));
    SetText("TipLabel1", LocaleManager::L("golden_trade_only"));
    SetText("TipLabel2", LocaleManager::L("golden_trade_only"));
}

int32_t GoldenTradeIntroduceController::cardAt(size_t index) const {
    // Any other kind of activity, or none, also gives 0, so callers need no check of their own.
    const auto* event = dynamic_cast<const GoldenCardTradeActivity*>(activity());
    if (!event || index >= event->getTradeCards().size())
        return 0;
    return event->getTradeCards()[index];
}

void GoldenTradeIntroduceController::refreshUI() {
    std::string title;
    for (size_t i = 0; i < kSlots; ++i) {
        const int32_t cardId = cardAt(i);
        CardItem* card = cardItems[i].Get();
        Node* button = Part(Slot("Button", i));
        // A slot the event lists no card for stays empty.
        if (Node* slot = Part(Slot("Cards/Card", i)))
            slot->SetActive(cardId != 0);
        if (button)
            button->SetActive(cardId != 0);
        // Hidden before the early `continue`, so a tip from an earlier draw can't stay on a slot
        // that is now empty.
        if (Node* tip = Part(Slot("Tip", i)))
            tip->SetActive(false);
        if (cardId == 0 || !card)
            continue;
        card->setShowFlag(true);
        // Has to run before the look is worked out, since the lock state and the count are read
        // from this widget.
        card->Init(cardId);
        const GoldenTradeButton look =
            GoldenTradeButton::For(card->isLocked(), card->getOwnCount());
        if (Node* tip = Part(Slot("Tip", i)))
            tip->SetActive(look.tip);
        if (button) {
            if (auto* image = button->GetComponent<Image>()) {
                // The event's own atlas is asked first. A shared sprite, a popup without an
                // activity or a name the atlas doesn't have falls back to the plain sprite name.
                const std::optional<std::string> own =
                    look.sharedAtlas || !activity() ? std::nullopt
                                                    : activity()->getSpriteByName(look.sprite);
                image->sprite = own.value_or(look.sprite);
            }
            if (auto* b = button->GetComponent<Button>())
                b->interactable = look.enabled;
        }
        if (Text* label = Label(Slot("Button", i) + "/Label")) {
            label->text = LocaleManager::L(look.label);
            label->color = ColorOf(look.labelColor);
            if (Shadow* shadow = label->shadow())
                shadow->effectColor = ColorOf(look.shadowColor);
        }
        // The separator goes in only once a name is there: one card gives "A", two give "A & B".
        title += (title.empty() ? "" : " & ") + card->getCardName();
    }
    SetText("CardTitleLabel", title);
}

void GoldenTradeIntroduceController::onClick(size_t index) {
    const int32_t cardId = cardAt(index);
    if (cardId == 0 || _asking || !HProfileManager::HasInstance())
        return;
    if (HProfileManager::Instance().GetCardCount(cardId) > 1) {
        QKCardSendController::createAndPopup(cardId);
        return;
    }
    FacebookManager& social = FacebookManager::Instance();
    if (!social.isFBLogin()) {
        // Returns before `_asking` is set, so the player can tap again after binding the account.
        QKBindFBController::createAndPopup({});
        return;
    }
    // Set before the request goes out and not cleared here, so further taps do nothing until the
    // reply closes the popup, whatever its result.
    _asking = true;
    const int64_t showId = TimeUtil::getTimeStamp();
    LogManager::logCardAsk(showId, cardId);
    // The reply may come after the popup is gone. The handle is checked before closing, while a
    // success is logged either way.
    Handle<GoldenTradeIntroduceController> self(this);
    social.shareCardLink(cardId, [self](const std::string& result) {
        if (result == "success")
            LogManager::logCardAskSuccess(TimeUtil::getTimeStamp());
        if (self)
            self->Close();
    });
}

}  // namespace tolvaro
