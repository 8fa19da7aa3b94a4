/*
 * Spends one wild card through the HUD and checks the result against counts taken beforehand. The
 * routine goes screen by screen, waiting for each to accept touches before tapping, and returns at
 * the first step that fails. Two numbers read early carry the proof: the wild cards held before
 * the entrance is tapped, and the copies of the chosen card before it is confirmed. Both must be
 * read before the exchange, which changes them.
 */
#include "player/ScriptedWildCardEntry.h"

#include "cards/CardManager.h"
#include "cards/QKCardPopupController.h"
#include "cards/QKWildCardController.h"
#include "cards/QKWildCardEntryController.h"
#include "cards/WildCardPopups.h"
#include "engine/Log.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

namespace {

constexpr const char* kEntrance = "UIRoot/PanelRoot/TopUIController000/LeftGroup/WildCardEntrance";
constexpr const char* kChoiceClose = "UIRoot/PopupRoot/QKWildCardController000/CloseButton";
constexpr const char* kSelect = "UIRoot/PopupRoot/QKWildCardController000/SelectButton";
constexpr const char* kConfirm = "UIRoot/PopupRoot/QKWildCardConfirmController000/ConfirmButton";

std::string TextOf(const Handle<Text>& label) {
    return label ? label.Get()->text : std::string();
}

// The first card the choice offers and the node that takes its tap, scrolling down the list
// until a row holds one; null while the list shows none.
Node* FirstOffered(QKWildCardController& choice, int32_t& cardId) {
    ScrollList* list = choice.tableView.Get();
    if (!list)
        return nullptr;
    // A row without a cell is scrolled to first and its cell asked for again, as the list may hold
    // no cell for a row out of view.
    for (int row = 0; row < list->count(); ++row) {
        if (!list->CellForRow(row))
            list->ScrollToRow(row);
        Node* cell = list->CellForRow(row);
        auto* cells = cell ? cell->GetComponent<QKWildCardCellController>() : nullptr;
        Node* slot = cell ? cell->Find("Card0") : nullptr;
        // The first slot of the row is the one looked at; it must be active and hold a card id
        // other than 0, and rows of another kind are passed over.
        if (cells && slot && slot->activeInHierarchy() && cells->CardAt(0) != 0) {
            cardId = cells->CardAt(0);
            return slot;
        }
    }
    return nullptr;
}

}  // namespace

Routine PlayWildCardEntry(Part& part) {
    if (!co_await WhenTappable(part, kEntrance))
        co_return;
    QKWildCardEntryController* entry = QKWildCardEntryController::Find();
    if (!entry) {
        part.GiveUp("the HUD's wild-card button has no entrance");
        co_return;
    }
    const size_t held = CardManager::Instance().getWildCardList().size();
    Log::Info(kTag, "the HUD shows " + std::to_string(entry->Shown()) + " wild card(s), " +
                        TextOf(entry->timeLabel) + " left; the player taps the button");
    if (!Tap(part, kEntrance))
        co_return;

    UIManager& ui = UIManager::Instance();
    if (!co_await WhenTappable(part, kChoiceClose))
        co_return;
    // The close button waited for above belongs to this popup, so the lookup is dereferenced
    // without a null test.
    QKWildCardController& choice = *ui.FindUI<QKWildCardController>();
    int32_t chosen = 0;
    Node* offered = FirstOffered(choice, chosen);
    if (!offered) {
        part.GiveUp("the wild card's choice offers no card");
        co_return;
    }
    Log::Info(kTag, "the choice (" + TextOf(choice.timerLabel) + ") offers card " +
                        std::to_string(chosen) + " first; the player picks it");
    const int32_t before = HProfileManager::Instance().GetCardCount(chosen);
    if (!Tap(part, *offered, "the offered card"))
        co_return;
    // The selection is read after the touch has been handled; asked straight after the tap,
    // selectCardId could still hold its old value.
    if (!co_await TouchLanded(part))
        co_return;
    if (choice.selectCardId != chosen) {
        part.GiveUp("the tap did not select card " + std::to_string(chosen));
        co_return;
    }
    if (!co_await TapWhenReady(part, kSelect))
        co_return;
    if (!co_await TapWhenReady(part, kConfirm))
        co_return;
    Log::Info(kTag, "the player confirmed card " + std::to_string(chosen));

    // The server names the card the wild card became.
    auto gained = [&] {
        auto* over = ui.FindUI<QKWildCardChooseOverController>();
        return over && over->canClose && TouchAllowed() ? over : nullptr;
    };
    if (!co_await Until(part, gained, kServerSeconds, "the card the wild card became"))
        co_return;
    const int32_t card = gained()->cardId;
    const int32_t copies = HProfileManager::Instance().GetCardCount(card);
    // The server's card must be the one picked and its count exactly one higher: 2 copies before
    // means 3 now. The popup's card id alone would not show that the profile received it.
    if (card != chosen || copies != before + 1) {
        part.GiveUp("the wild card became card " + std::to_string(card) + ", held " +
                    std::to_string(copies) + " time(s), for card " + std::to_string(chosen) +
                    " held " + std::to_string(before) + " time(s) before");
        co_return;
    }
    Log::Info(kTag, "the wild card became card " + std::to_string(card) + " (held " +
                        std::to_string(before) + ", now " + std::to_string(copies) +
                        "); the player taps it away");
    if (!Tap(part, gained()->node(), "the gained card"))
        co_return;
    // The set counts as shown once the gained card's popup has gone, so the close tap is not aimed
    // beneath it.
    auto setShown = [&] {
        auto* set = ui.FindUI<QKCardPopupController>();
        return set && !ui.FindUI<QKWildCardChooseOverController>() && TouchAllowed() ? set
                                                                                     : nullptr;
    };
    if (!co_await Until(part, setShown, kScreenSeconds, "the gained card's set"))
        co_return;
    Log::Info(kTag, "the card's set shows; the player closes it");
    Node* close = setShown()->node().Find("CloseButton");
    if (!close || !Tap(part, *close, "the set's close button"))
        co_return;
    auto settled = [&] { return !ui.FindUI<QKCardPopupController>() && TouchAllowed(); };
    if (!co_await Until(part, settled, kScreenSeconds, "the set closed"))
        co_return;

    const size_t left = CardManager::Instance().getWildCardList().size();
    // Looked up again because the exchange may have removed the entrance found at the start.
    entry = QKWildCardEntryController::Find();
    const bool entryShown = entry && entry->node().activeInHierarchy();
    // From 3 wild cards 2 must be left; from 1, none, and then the button must be hidden too.
    // Adding 1 to left avoids subtracting from an unsigned held, which would wrap at 0.
    if (left + 1 != held || (left == 0 && entryShown)) {
        part.GiveUp("after the exchange " + std::to_string(left) + " wild card(s) are left of " +
                    std::to_string(held) + " and the button is " + (entryShown ? "shown" : "gone"));
        co_return;
    }
    Log::Info(kTag, std::to_string(left) + " wild card(s) left, the HUD's button " +
                        (entryShown ? "stays" : "is gone"));
}

}  // namespace tolvaro::player
