/*
 * Plays the album part: from the bottom bar to the album, into its first set, a card's send, the
 * set popup's close, a trade, and back to the slot panel. Each step waits for a condition that
 * looks the screens up afresh, since panels slide and popups come and go between frames. The send
 * and the trade are driven from inside such conditions through _trader, with a flag each to
 * remember that they are done.
 */
#include <string>

#include "cards/CardEntrance.h"
#include "cards/CardItem.h"
#include "cards/CardManager.h"
#include "cards/QKCardPopupController.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/ui/Input.h"
#include "island/PlayerScene.h"
#include "player/Await.h"
#include "player/ScriptedPlayer.h"
#include "player/SessionView.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// Sending a card and trading for a chest each walk through several popups and requests.
constexpr double kExchangeSeconds = 90;

// Null unless the card panel is the one the scene shows, unlike AlbumPanel, which returns it
// whichever panel is shown.
CardPanelController* ShownAlbum() {
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    if (!scene || scene->ShownPanel() != PanelEnum::Card)
        return nullptr;
    return dynamic_cast<CardPanelController*>(scene->Panel(static_cast<int>(PanelEnum::Card)));
}

// A popup without its data counts as not shown, so callers can read _data without a check of their
// own.
QKCardPopupController* ShownSet() {
    auto* set = UIManager::Instance().FindUI<QKCardPopupController>();
    return set && set->_data ? set : nullptr;
}

CardPanelController* AlbumPanel() {
    auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
    return scene
               ? dynamic_cast<CardPanelController*>(scene->Panel(static_cast<int>(PanelEnum::Card)))
               : nullptr;
}

// The bottom bar's panels have stopped sliding.
bool PanelsStill() {
    TopUIController* hud = Hud();
    return dynamic_cast<PlayerScene*>(ShownScene()) && hud && !hud->bottomAnimFlag();
}

// Stricter than PanelsStill: the UI must also accept touches on the panel.
bool BarAtRest() {
    return PanelsStill() && UIManager::Instance().canTouchPanel();
}

}  // namespace

Routine ScriptedPlayer::PlayAlbum(Part& part) {
    UIManager& ui = UIManager::Instance();
    auto atRest = [&] { return BarAtRest(); };
    if (!co_await Until(part, atRest, kScreenSeconds, "the bottom bar at rest"))
        co_return;
    // Without an entrance the count is logged as 0.
    const CardEntrance* dot = CardEntrance::Find();
    Log::Info(kTag, "the album button shows " + std::to_string(dot ? dot->Shown() : 0) +
                        " new cards; the player taps CardButton on the bottom bar");
    if (!Tap(part, std::string(kBar) + "CardButton"))
        co_return;
    auto slidIn = [&] { return PanelsStill() && ShownAlbum() != nullptr; };
    if (!co_await Until(part, slidIn, kScreenSeconds, "the album panel"))
        co_return;
    LogAlbum(*ShownAlbum());
    // Checked before the wait below, which would otherwise run out its time and blame touches for
    // an album without sets.
    if (!FirstTile(*ShownAlbum())) {
        part.GiveUp("the album shows no set");
        co_return;
    }
    // The panel it replaced may still be sliding out over the sets.
    auto firstTappable = [&] {
        CardPanelController* album = ShownAlbum();
        CardPackItem* first = album ? FirstTile(*album) : nullptr;
        return first && Tappable(first->node());
    };
    if (!co_await Until(part, firstTappable, kScreenSeconds, "the first set taking touches"))
        co_return;
    // The wait has just seen both the album and its first tile, so neither is null here.
    if (!Tap(part, FirstTile(*ShownAlbum())->node(), "the first set"))
        co_return;

    // From the set popup a spare card goes to a friend; the set popup shows again after it.
    auto sent = [&] {
        QKCardPopupController* set = ShownSet();
        // SendCard is called again on each ask until it returns true; the flag then stops further
        // calls, while the popup and the resting panels must still hold for the wait to end.
        // Nothing is sent while a panel slides.
        return set && PanelsStill() && (_cardSent || (_cardSent = _trader.SendCard(*set)));
    };
    if (!co_await Until(part, sent, kExchangeSeconds, "the spare card's send"))
        co_return;
    co_await WaitForFrames(1);
    auto setShown = [&] { return ShownSet() != nullptr; };
    if (!co_await Until(part, setShown, kScreenSeconds, "the set popup after the send"))
        co_return;
    QKCardPopupController* set = ShownSet();
    std::string cards;
    // Card 5 owned three times and still new adds " 5x3 (new)"; an item whose handle is empty is
    // skipped.
    for (const auto& item : set->items)
        if (const CardItem* card = item.Get())
            cards += " " + std::to_string(card->getCardId()) + "x" +
                     std::to_string(card->getOwnCount()) +
                     (card->newObj && card->newObj->activeSelf() ? " (new)" : "");
    Log::Info(kTag,
              "the set popup shows " + set->_data->name + ":" + cards + "; the player closes it");
    // Closes the popup directly when its button is missing or the tap does not land, as the trade
    // below starts only once the popup is gone.
    Node* close = set->node().Find("CloseButton");
    if (!close || !Input::Tap(*close))
        set->Close();
    co_await WaitForFrames(1);

    // Back on the album, spare cards are traded for a chest.
    auto traded = [&] {
        // Follows the send's pattern: Trade is tried on each ask until it succeeds, and the set
        // popup has to be gone first.
        CardPanelController* album = AlbumPanel();
        return !ui.FindUI<QKCardPopupController>() && album && PanelsStill() &&
               (_cardsTraded || (_cardsTraded = _trader.Trade(*album)));
    };
    if (!co_await Until(part, traded, kExchangeSeconds, "the cards' trade"))
        co_return;
    co_await WaitForFrames(1);
    auto setGone = [&] { return !ui.FindUI<QKCardPopupController>(); };
    if (!co_await Until(part, setGone, kScreenSeconds, "the set popup's close"))
        co_return;
    Log::Info(kTag, "the set popup is gone; new cards left in set 1: " +
                        std::to_string(CardManager::Instance().getCardPackNew(1)));

    auto touchable = [&] { return BarAtRest(); };
    if (!co_await Until(part, touchable, kScreenSeconds, "the album taking touches"))
        co_return;
    // BarAtRest comes first because it holds only on a PlayerScene, so the cast pointer is not
    // null when its panel is asked for.
    auto onSlot = [&] {
        auto* scene = dynamic_cast<PlayerScene*>(ShownScene());
        return BarAtRest() && scene->ShownPanel() == PanelEnum::Slot;
    };
    // No tap when the slot panel is already the one shown.
    if (!onSlot()) {
        Log::Info(kTag, "the player taps SlotButton on the bottom bar");
        if (!Tap(part, std::string(kBar) + "SlotButton"))
            co_return;
        if (!co_await Until(part, onSlot, kScreenSeconds, "the slot panel after the album"))
            co_return;
    }
    Log::Info(kTag, "back on the slot panel; live textures " +
                        std::to_string(Texture::LiveCount()) + " (the album's set pictures)");
}

}  // namespace tolvaro::player
