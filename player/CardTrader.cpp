/*
 * Plays the card exchange as two step machines, _send and _trade, which are called again and again
 * until they return true, beside a chest opener that keeps no step. Each call looks the popups up
 * afresh, acts on the current step and stores the next one, so a popup still on its way leaves the
 * step as it was. A missed tap on the way sets the step to kDone, which ends the run without _sent
 * or _traded. TapIn makes the taps inside popups, and CloseAlbum is where a trade counts as done.
 */
#include "player/CardTrader.h"

#include "cards/CardItem.h"
#include "cards/CardItemGain.h"
#include "cards/CardManager.h"
#include "cards/QKCardChooseController.h"
#include "cards/QKCardForChestController.h"
#include "cards/QKCardGetPopupController.h"
#include "cards/QKCardItemPopupController.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/QKCardSendController.h"
#include "engine/Log.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "social/GiftsManager.h"
#include "ui/GuideMask.h"
#include "ui/GuideMaskController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool CardTrader::OpenCardChests() {
    using namespace tolvaro;
    if (!UIManager::HasInstance())
        return true;
    UIManager& ui = UIManager::Instance();
    // _group remembers the invitation already closed, so one that is still found in later calls is
    // neither logged nor closed again.
    if (auto* group = ui.FindUI<QKCardGroupController>(); group && group != _group.Get()) {
        _group = group;
        Log::Info(kTag, "the player-group invitation shows; the player closes it");
        group->Close();
    }
    auto* chest = ui.FindUI<QKCardGetPopupController>();
    // In any other stage the chest is left alone, yet the answer stays true as long as its popup
    // is found.
    if (!chest || (chest->stage != 1 && chest->stage != 3))
        return chest != nullptr;
    Node* bg = chest->bg ? &chest->bg->node() : nullptr;
    if (chest->stage == 1) {
        Log::Info(kTag, "a card chest with " + std::to_string(chest->cardDatas.size()) +
                            " cards from " + chest->fromWhere + " is ready; the player taps it");
    } else {
        std::string cards;
        // Handles that no longer lead to a card are skipped. A new card 103 and a known 104 give "
        // 103 (new) 104".
        for (const auto& card : chest->dealt)
            if (const CardItemGain* c = card.Get())
                cards += " " + std::to_string(c->getCardId()) + (c->IsNew() ? " (new)" : "");
        const CardChestGrid grid = chest->Grid();
        Log::Info(kTag, "the chest dealt" + cards + " in " + std::to_string(grid.row) +
                            " rows of " + std::to_string(grid.column) +
                            "; the player taps to collect them");
    }
    // Without a background node, or when the tap on it misses, the click is given to the popup
    // directly, so the chest moves on either way.
    if (!bg || !Input::Tap(*bg))
        chest->OnClick();
    return true;
}

// The steps are: 0 taps the card, 1 the detail popup, 2 picks a friend, 3 taps Next, 4 sends from
// the card picker, 5 closes the confirmation. False asks for another call. `set` is read in step 0
// only; kDone (100) lands in the default case and returns true.
bool CardTrader::SendCard(tolvaro::QKCardPopupController& set) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    switch (_send) {
        case 0:
            for (const auto& item : set.items)
                if (CardItem* card = item.Get(); card && card->getCardId() == kSentCard) {
                    Log::Info(kTag, "the player taps card " + std::to_string(kSentCard) + " (x" +
                                        std::to_string(card->getOwnCount()) + ") for its detail");
                    // False is returned even when the tap missed; the next call then finds kDone
                    // and returns true.
                    _send = Input::Tap(card->node()) ? 1 : kDone;
                    return false;
                }
            // No item holds card 103, so there is nothing to send and _sent stays false.
            _send = kDone;
            return true;
        case 1:
            if (ui.FindUI<QKCardItemPopupController>()) {
                Log::Info(kTag, "the detail popup offers to send it; the player taps Send");
                _send = TapIn(ui.FindUI<QKCardItemPopupController>(), "SendNode/SendButton")
                            ? 2
                            : kDone;
            }
            // True only when the tap above missed. With no popup yet the step is still 1, and the
            // next call looks again.
            return _send == kDone;
        case 2: {
            auto* picker = ui.FindUI<QKCardSendController>();
            // A tip counts as a refusal only while no picker is open; with both on screen the
            // picker wins.
            if (auto* tip = ui.FindUI<QKCardMoveTipsController>(); tip && !picker) {
                Log::Error(kTag, "the card cannot be sent: " + tip->content);
                _send = kDone;
                return true;
            }
            // The test for an empty list below must judge a loaded picker, so an unloaded one is
            // waited for, not given up on.
            if (!picker || !picker->Loaded())
                return false;
            ScrollList* list = picker->tableView.Get();
            Node* row = list ? list->CellForRow(0) : nullptr;
            // Both the data and the built row are needed: the log reads showList.front() and the
            // tap needs the row's node.
            if (picker->showList.empty() || !row) {
                Log::Error(kTag, "the friend picker lists no friend");
                picker->Close();
                _send = kDone;
                return true;
            }
            Log::Info(kTag, "the friend picker lists " + std::to_string(picker->showList.size()) +
                                " friends; " +
                                std::to_string(GiftsManager::Instance().CardSentCount()) +
                                " cards sent today; the player picks " +
                                picker->showList.front().name + " and taps Next");
            // Next takes touches once the pick has landed, in the next frame.
            Input::Tap(*row);
            // Returning here instead of running on into step 3 keeps the pick and the tap on Next
            // in separate calls.
            _send = 3;
            return false;
        }
        case 3:
            // Unlike the steps around it, this one does not wait: the picker was open a call ago,
            // so if it is gone now TapIn fails and the send ends.
            _send = TapIn(ui.FindUI<QKCardSendController>(), "SendButton") ? 4 : kDone;
            return _send == kDone;
        case 4:
            if (auto* chooser = ui.FindUI<QKCardChooseController>()) {
                Log::Info(kTag, "the card picker has " + std::to_string(chooser->ChosenCount()) +
                                    " card chosen of " +
                                    std::to_string(chooser->spareCards.size()) + " spare ones, " +
                                    chooser->label->text + "; the player taps Send");
                _send = TapIn(ui.FindUI<QKCardChooseController>(), "SendButton") ? 5 : kDone;
            }
            return _send == kDone;
        case 5:
            if (ui.FindUI<QKCardSendSuccessController>()) {
                Log::Info(kTag,
                          "the cards are on their way: card " + std::to_string(kSentCard) +
                              " now x" +
                              std::to_string(HProfileManager::Instance().GetCardCount(kSentCard)) +
                              ", " + std::to_string(GiftsManager::Instance().CardSentCount()) +
                              " sent today; the player closes the confirmation");
                // The result is not needed: the confirmation already proves the send, so a missed
                // close is only logged and _sent is still set.
                TapIn(ui.FindUI<QKCardSendSuccessController>(), "CloseButton");
                _send = kDone;
                _sent = true;
            }
            return _send == kDone;
        default:
            return true;
    }
}

// The steps are: 0 opens the chest list, 1 buys off a wait, 2 opens the recycle screen, 3 trades,
// 4 waits for the screens to come back, 5 follows the guide's tap. `list` is looked up on every
// call and may be null, so each step that reads it checks it first.
bool CardTrader::Trade(tolvaro::CardPanelController& album) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    auto* list = ui.FindUI<QKCardForChestBuyController>();
    switch (_trade) {
        case 0: {
            Node* chest = album.cardForChestNode.Get();
            // A missing button ends the trade with true and without _traded; one that is hidden,
            // or a panel that takes no touches yet, returns false and is tried again.
            if (!chest || !chest->activeInHierarchy() || !ui.canTouchPanel())
                return !chest;
            Log::Info(kTag, "the player taps the album's chest button (red dot " +
                                std::to_string(CardManager::Instance().getCardChestRedDot()) + ")");
            // The recycle guide, when up, circles this same button: the tap goes through it.
            if (RecycleGuideUp()) {
                const Vector3 at = WorldPosition(*chest);
                Log::Info(kTag, "the recycle guide circles it; the player taps inside the circle");
                _trade = Input::TapAt({at.x, at.y}) ? 1 : kDone;
            } else {
                _trade = Input::Tap(*chest) ? 1 : kDone;
            }
            return _trade == kDone;
        }
        case 1:
            // Node names count from 0 and the log from 1, so Chest2 below is the log's chest 3 and
            // needs at least three cells.
            if (!list || list->cellList.size() < 3)
                return false;
            Log::Info(kTag, "the chest list: " + list->starLabel->text + Cells(*list) + "; " +
                                Purse() + "; the player buys off chest 3's wait");
            _trade = TapIn(ui.FindUI<QKCardForChestBuyController>(), "Cells/Chest2/BuyButton")
                         ? 2
                         : kDone;
            return _trade == kDone;
        case 2:
            // The skip's request has to finish first, so that the cells logged next and the tap on
            // chest 2 (node Chest1) meet its outcome.
            if (!list || list->RequestUnderWay())
                return false;
            Log::Info(kTag, "skipped" + Cells(*list) + "; " + Purse() +
                                "; the player taps chest 2 to trade");
            _trade = TapIn(ui.FindUI<QKCardForChestBuyController>(), "Cells/Chest1/BuyButton")
                         ? 3
                         : kDone;
            return _trade == kDone;
        case 3:
            if (auto* screen = ui.FindUI<QKCardForChestController>();
                screen && screen->cardDataHelper) {
                std::string chosen;
                // Two copies of card 103 and one of 104 are logged as " 103x2 104x1".
                for (const auto& [card, copies] : screen->cardDataHelper->toCardMap())
                    chosen += " " + std::to_string(card) + "x" + std::to_string(copies);
                Log::Info(kTag, "the recycle screen: " +
                                    std::to_string(screen->cardDataHelper->getCardKind()) +
                                    " spare cards, automatically chosen" + chosen + ", " +
                                    screen->progressLabel->text + " stars; the player taps Trade");
                _trade = TapIn(ui.FindUI<QKCardForChestController>(), "TradeButton") ? 4 : kDone;
            }
            return _trade == kDone;
        case 4:
            // The recycle screen and the card chest must both be gone and the album popup back.
            // This step does not open the dealt chest: OpenCardChests does, so it has to keep
            // being called while the trade waits here. The album check also covers the dereference
            // below.
            if (!list || ui.ExistsUI<QKCardForChestController>() ||
                !ui.ExistsUI<QKCardPackPopupController>() ||
                ui.ExistsUI<QKCardGetPopupController>())
                return false;
            Log::Info(kTag, "traded: card 104 now x" +
                                std::to_string(HProfileManager::Instance().GetCardCount(104)) +
                                ", spare stars " +
                                std::to_string(CardManager::Instance().getSpareCardStar()) + "; " +
                                Purse() + "; the album and the chest list are back" + Cells(*list) +
                                "; the player closes both");
            // With the guide up, its tap needs another call to show its result, so closing is put
            // off to step 5; otherwise all is closed now.
            if (FollowRecycleGuide(*ui.FindUI<QKCardPackPopupController>())) {
                _trade = 5;
                return false;
            }
            return CloseAlbum();
        case 5:
            // The guide's tap opens a chest list of its own over the one already there.
            if (auto* guided = ui.FindUI<QKCardForChestBuyController>(true);
                guided && guided != list)
                Log::Info(kTag, "the guide's chest list:" + Cells(*guided) +
                                    "; the player closes the lists and the album");
            else
                Log::Error(kTag, "the recycle guide's tap opened no chest list");
            // The trade itself was over in step 4, so the album closes and counts as traded
            // whether or not the guide's list came.
            return CloseAlbum();
        default:
            return true;
    }
}

bool CardTrader::RecycleGuideUp() {
    using namespace tolvaro;
    const auto* mask = UIManager::Instance().FindUI<GuideMaskController>();
    // shown() is tested for null first, as otherwise an empty circleMask would equal it and pass
    // for a guide.
    return mask && mask->shown() && mask->shown() == mask->circleMask.Get();
}

bool CardTrader::FollowRecycleGuide(tolvaro::QKCardPackPopupController& album) {
    using namespace tolvaro;
    const Node* entrance = album.cardForChestNode.Get();
    if (!entrance || !RecycleGuideUp())
        return false;
    // The tap goes to a point, not to the node, because the guide lies over the button and has to
    // receive it.
    const Vector3 at = WorldPosition(*entrance);
    Log::Info(kTag,
              "the recycle guide circles the album's chest button; the player taps inside "
              "the circle");
    if (Input::TapAt({at.x, at.y}))
        return true;
    Log::Error(kTag, "the tap inside the recycle guide missed: " + Input::LastMiss());
    return false;
}

bool CardTrader::CloseAlbum() {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    ui.CloseUI<QKCardForChestBuyController>();
    if (auto* popup = ui.FindUI<QKCardPackPopupController>())
        popup->Close();
    _trade = kDone;
    _traded = true;
    // Always true, so Trade can return it as its own answer.
    return true;
}

// `path` starts at the popup's own node. A null popup counts as a miss, so callers can pass a
// FindUI result unchecked.
template <class Popup>
bool CardTrader::TapIn(Popup* popup, const std::string& path) {
    tolvaro::Node* node = popup ? popup->node().Find(path) : nullptr;
    if (node && tolvaro::Input::Tap(*node))
        return true;
    tolvaro::Log::Error(kTag, "the tap on " + path + " missed: " + tolvaro::Input::LastMiss());
    return false;
}

std::string CardTrader::Cells(tolvaro::QKCardForChestBuyController& list) {
    std::string text;
    // Hidden cells are left out but still counted, so numbers match places in the list: with the
    // first hidden, a second on sale at 50 reads "; chest 2 buy for 50 coins".
    for (size_t i = 0; i < list.cellList.size(); ++i)
        if (const auto* cell = list.cellList[i].Get(); cell && cell->node().activeSelf())
            text += "; chest " + std::to_string(i + 1) + " " + cell->status +
                    (cell->status == "buy" ? " for " + cell->coinLabel->text + " coins" : "");
    return text;
}

}  // namespace tolvaro::player
