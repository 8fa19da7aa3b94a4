/*
 * Plays a visit to the merge board: clear the way to the equipment button, merge pieces, speed up
 * the merged piece, wear it, follow the tutorial's remaining guides, read the tips and leave. The
 * steps are member coroutines of one object and share the merged piece's cell and a few progress
 * flags. They return no result; a failure is recorded in the part, and Play reads it back between
 * steps. The board, its pieces and the popups can disappear at any wait, so they are looked up
 * again by cell or type afterwards.
 */
#include "player/ScriptedEquipTrip.h"

#include <cstdint>
#include <string>

#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "hud/TopUIController.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeInfoController.h"
#include "merge/QKMergeMainController.h"
#include "merge/QKMergeSpeedUpController.h"
#include "merge/QKMergeTipController.h"
#include "merge/QKMergeUseEquipController.h"
#include "merge/WeaponItemController.h"
#include "player/Await.h"
#include "player/SessionView.h"
#include "profile/HProfileManager.h"
#include "sdk/AdMediation.h"
#include "slot/ui/QKUnlockAutoSpinPopup.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro::player {
namespace {

// The new island's checks and the slot's offers may stand in the way of the equipment button.
constexpr double kReachButtonSeconds = 60;
constexpr const char* kPopupRoot = "UIRoot/PopupRoot";
constexpr const char* kSlotButton = "UIRoot/PanelRoot/TopUIController000/Bar/SlotButton";
constexpr const char* kAutoSpinOk = "UIRoot/PopupRoot/QKUnlockAutoSpinPopup000/OkButton";

// Null while the board is closed or the UI does not exist yet. The result should not be carried
// across a wait, as the board may close meanwhile.
QKMergeMainController* Board() {
    return UIManager::HasInstance() ? UIManager::Instance().FindUI<QKMergeMainController>()
                                    : nullptr;
}

std::string PieceName(int64_t itemId) {
    return MergeManager::getWeaponIconName(static_cast<int32_t>(itemId));
}

std::string DialogText() {
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    return dialog && dialog->contentText ? dialog->contentText->text : std::string();
}

// The tutorial's dialog, shown and waiting for its OK.
GuideDialogController* WaitingDialog() {
    // The mask has to be active as well as the dialog, because the player's OK is a tap on the
    // mask's node.
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    return dialog && dialog->node().activeSelf() && dialog->mask &&
                   dialog->mask->node().activeSelf()
               ? dialog
               : nullptr;
}

GuideArrowController* ShownArrow() {
    GuideArrowController* arrow = UIGuider::Instance().GetOrCreateArrowGuide();
    return arrow && arrow->node().activeSelf() ? arrow : nullptr;
}

// Every merge request the board sent has its answer.
bool MergeAnswered() {
    const MergeManager& merge = MergeManager::Instance();
    return merge.cacheMergeRequestList().empty() && !merge.netFlag();
}

// A popup the slot's checks opened over the HUD, with the close button it offers.
Node* PopupToClose() {
    UIManager& ui = UIManager::Instance();
    Node* root = SceneLoader::FindNode(kPopupRoot);
    // If the HUD takes touches, nothing stands in its way, and if touches are blocked a tap would
    // be lost. Both cases give null, so a result here can be tapped at once.
    if (!root || ui.canTouchPanel() || !TouchAllowed())
        return nullptr;
    for (size_t i = 0; i < root->childCount(); ++i) {
        Node* popup = root->GetChild(i);
        if (!popup->activeSelf())
            continue;
        // Two layouts are known: the button directly under the popup, or one level down in its
        // content node. A popup with neither is passed over, and the search goes on with the next
        // one.
        for (const char* path : {"CloseButton", "Content/CloseButton"})
            if (Node* close = popup->Find(path); close && close->activeInHierarchy())
                return close;
    }
    return nullptr;
}

std::string OpenPopups() {
    std::string popups;
    if (Node* root = SceneLoader::FindNode(kPopupRoot))
        for (size_t i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->activeSelf())
                popups += " " + root->GetChild(i)->name();
    return popups;
}

class EquipTrip {
  public:
    // Only a reference is kept, so the part has to outlive the trip.
    explicit EquipTrip(Part& part) : _part(part) {}

    Routine Play() {
        co_await OpenBoard();
        // This must come before LookAtBoard, which dereferences the board without a test. Leaving
        // here also skips Leave().
        if (Stopped())
            co_return;
        LookAtBoard();
        // When the tutorial is guiding, its own drag from cell 0 to cell 2 is made. Otherwise Drag
        // searches the board for a fitting pair itself.
        if (QKMergeMainController* board = Board(); board && board->_guidingMerge)
            co_await GuidedDrag(0, 2, "merge of three");
        else
            co_await Drag();
        if (!Stopped())
            co_await SpeedUpAndWear();
        if (!Stopped())
            co_await FollowBoardGuides();
        // Skipped when the tutorial's hand has already led the player to the close button, since
        // the tips are opened from buttons on the board.
        if (!Stopped() && !_ledOff)
            co_await LookAtTips();
        Leave();
    }

  private:
    bool Stopped() const { return !_part.GaveUp().empty(); }

    // Clears the way to the HUD's equipment button on the slot's side and taps it; the board
    // takes touches once its opening is over.
    Routine OpenBoard() {
        UIManager& ui = UIManager::Instance();
        // Remembers that OK was tapped. The popup may still be found while it closes, and without
        // the flag the loop would tap it again.
        bool autoSpinClosed = false;
        auto reachable = [&] {
            TopUIController* hud = Hud();
            // Three things end the wait: a free equipment button, a popup that can be closed, or
            // the auto-spin notice. The loop below then sorts out which one it was.
            return (hud && hud->equipEntrance && ui.canTouchPanel()) || PopupToClose() ||
                   (!autoSpinClosed && ui.FindUI<QKUnlockAutoSpinPopup>() && TouchAllowed());
        };
        // One obstacle is cleared per pass, and the pass that finds none breaks out. An auto-spin
        // notice followed by one offer makes three passes.
        for (;;) {
            // The list of popups is put together when the wait starts, so the message names those
            // open at that moment.
            if (!co_await Until(_part, reachable, kReachButtonSeconds,
                                "the equipment button (popups open:" + OpenPopups() + ")"))
                co_return;
            // The new island's checks tell once that a held spin button spins on its own.
            if (!autoSpinClosed && ui.FindUI<QKUnlockAutoSpinPopup>()) {
                Log::Info(kTag,
                          "the new island's checks tell that a held spin button spins on its "
                          "own; the player taps OK");
                if (!Tap(_part, kAutoSpinOk))
                    co_return;
                autoSpinClosed = true;
                continue;
            }
            // Offers the slot's checks bring on the way are closed as they come.
            if (Node* close = PopupToClose()) {
                Node* popup = close->parent();
                // Climbs to the popup directly under PopupRoot. For Content/CloseButton the climb
                // starts at Content and moves up one node to the popup; for a plain CloseButton it
                // starts at the popup and stays there.
                while (popup && popup->parent() && popup->parent()->name() != "PopupRoot")
                    popup = popup->parent();
                const std::string name = popup ? popup->name() : close->name();
                Log::Info(kTag, "the slot shows " + name + "; the player closes it");
                if (!Tap(_part, *close, name + "'s close button"))
                    co_return;
                const std::string path = std::string(kPopupRoot) + "/" + name;
                // A popup may be destroyed or merely switched off when it closes, so a missing
                // node and an inactive one both count as gone.
                auto gone = [&] {
                    Node* shown = SceneLoader::FindNode(path);
                    return !shown || !shown->activeSelf();
                };
                if (!co_await Until(_part, gone, kScreenSeconds, name + " closing"))
                    co_return;
                continue;
            }
            break;
        }
        TopUIController* hud = Hud();
        // The equipment button stands on the slot's side of the HUD.
        if (hud->bottomIndex() != static_cast<int>(PanelEnum::Slot)) {
            Log::Info(kTag, "the player goes to the slot for the equipment button");
            if (!co_await TapWhenReady(_part, kSlotButton))
                co_return;
            auto onSlot = [&] {
                TopUIController* h = Hud();
                // The index alone is not enough: the bar's animation has to be over too, and the
                // panel must take touches before the equipment button is tapped.
                return h && h->bottomIndex() == static_cast<int>(PanelEnum::Slot) &&
                       !h->bottomAnimFlag() && ui.canTouchPanel();
            };
            if (!co_await Until(_part, onSlot, kScreenSeconds, "the slot panel"))
                co_return;
            hud = Hud();
        }
        Node* button = hud ? hud->equipEntrance.Get() : nullptr;
        if (!button) {
            _part.GiveUp("the HUD lost its equipment button");
            co_return;
        }
        Log::Info(kTag, std::string("the player taps the HUD's equipment button (red dot ") +
                            (MergeManager::Instance().hasNewTip() ? "on" : "off") + ")");
        // Tapped through Input directly, so that a refusal can be reported with the button's
        // hidden ancestors, the state of the function and tutorial, and the current panel.
        if (!Input::Tap(*button)) {
            std::string hidden;
            // A node is invisible when any ancestor is inactive, so the walk goes from the button
            // up to the root and collects each one that is switched off.
            for (Node* n = button; n; n = n->parent())
                if (!n->activeSelf())
                    hidden += " " + n->name();
            _part.GiveUp("the equipment button did not take the tap: " + Input::LastMiss() +
                         " (hidden:" + hidden + "; function " +
                         (TableManager::isFunctionOpen("equip") ? "open" : "closed") +
                         ", chest tutorial " +
                         (GuideUtil::IsGuideFinished(GuideStep::EquipEntry) ? "over" : "due") +
                         ", panel " + std::to_string(hud->bottomIndex()) + ")");
            co_return;
        }
        // The board holds the touches while it opens and sends the confirmation of the pieces
        // that came due.
        auto open = [&] { return Board() && TouchAllowed() && MergeAnswered(); };
        co_await Until(_part, open, kScreenSeconds, "the merge board");
    }

    void LookAtBoard() {
        QKMergeMainController& board = *Board();
        MergeManager& merge = MergeManager::Instance();
        Log::Info(kTag, "the merge board shows " + std::to_string(board.weaponDic.size()) +
                            " pieces on " + std::to_string(merge.MAP_HEIGHT()) +
                            " rows; the pieces that came due went out in one confirmation "
                            "(merge seq " +
                            std::to_string(merge.MergeSeqId()) +
                            "); header: " + board.levelLabel->text + ", " + board.bonusLabel->text);
        if (board._guidingMerge)
            Log::Info(kTag,
                      "the tutorial's drag guide darkens the board but cells 0 to 2, its hand "
                      "drags from cell 0 to cell 1: \"" +
                          DialogText() + "\"");
    }

    // Drags a finished piece onto a cell where it makes a group of three, then waits for the
    // server's answer and the merged piece's countdown.
    Routine Drag() {
        QKMergeMainController& board = *Board();
        MergeManager& merge = MergeManager::Instance();
        int32_t from = -1, to = -1;
        // Tries the ordered pairs of different cells and keeps the first that gives a group of
        // exactly three; groups of two or four are passed over. A piece that is still cooling
        // cannot be dragged, though it may be the target. Once a pair is found, the test on from
        // turns the remaining passes into no-ops, as a break would leave only the inner loop.
        for (const auto& [a, aView] : board.weaponDic) {
            for (const auto& [b, bView] : board.weaponDic) {
                if (a == b || !aView || aView->Cooling() || from >= 0)
                    continue;
                if (merge.getAccessNeighbor(WeaponTile::FromIndex(a), WeaponTile::FromIndex(b))
                        .size() == 3) {
                    from = a;
                    to = b;
                }
            }
        }
        if (from < 0) {
            _part.GiveUp("no three identical pieces to merge on the board");
            co_return;
        }
        WeaponItemController& piece = *board.weaponDic.at(from).Get();
        // Kept to count the requests that the drag queues: 12 before and 13 after is logged as
        // one.
        const int32_t before = merge.MergeSeqId();
        const Vector3 a = WorldPosition(piece.node());
        const Vector3 b = WorldPosition(*board.gridItemLDic.at(to).Get());
        Log::Info(kTag, "the player drags " + PieceName(piece.equipInfo.itemId) + " from cell " +
                            std::to_string(from) + " onto cell " + std::to_string(to) +
                            ", where three of them touch");
        if (!Input::DragAt({a.x, a.y}, {b.x, b.y})) {
            _part.GiveUp("the drag did not land: " + Input::LastMiss());
            co_return;
        }
        if (!co_await TouchLanded(_part))
            co_return;
        // The merged piece is read from the map data at the target cell. An empty cell is logged
        // as "nothing" and does not end the step here.
        const auto& merged = merge.getMapData().At(WeaponTile::FromIndex(to));
        Log::Info(kTag, "they merge into " +
                            (merged ? PieceName(merged->itemId) : std::string("nothing")) +
                            " on cell " + std::to_string(to) + "; " +
                            std::to_string(merge.MergeSeqId() - before) +
                            " \"equipMerge\" queued as seq " + std::to_string(merge.MergeSeqId()));
        // From here on the piece is known by its cell, since its view may be replaced while the
        // merge is being answered.
        _mergedCell = to;
        co_await AwaitMergedPiece();
    }

    // The drag the tutorial's hand shows, through its mask, as the player's finger makes it.
    Routine GuidedDrag(int32_t from, int32_t to, const char* what) {
        QKMergeMainController& board = *Board();
        MergeManager& merge = MergeManager::Instance();
        WeaponItemController* view = board.ViewAt(from);
        Node* cell = board.CellNode(to);
        if (!view || !cell) {
            _part.GiveUp(std::string("the guided ") + what + " has no piece on cell " +
                         std::to_string(from));
            co_return;
        }
        const int32_t before = merge.MergeSeqId();
        const Vector3 a = WorldPosition(view->node()), b = WorldPosition(*cell);
        Log::Info(kTag, std::string("the player follows the tutorial's ") + what + ": drags " +
                            PieceName(view->equipInfo.itemId) + " from cell " +
                            std::to_string(from) + " onto cell " + std::to_string(to));
        if (!Input::DragAt({a.x, a.y}, {b.x, b.y})) {
            _part.GiveUp("the guided drag did not merge: " + Input::LastMiss());
            co_return;
        }
        if (!co_await TouchLanded(_part))
            co_return;
        // An unchanged sequence number means that the drag landed but queued no merge, for example
        // because the piece went back to its cell.
        if (merge.MergeSeqId() == before) {
            _part.GiveUp("the guided drag did not merge");
            co_return;
        }
        const auto& piece = merge.getMapData().At(WeaponTile::FromIndex(to));
        Log::Info(kTag, "they merge into " +
                            (piece ? PieceName(piece->itemId) : std::string("nothing")) +
                            " on cell " + std::to_string(to) + " as seq " +
                            std::to_string(merge.MergeSeqId()) + "; the tutorial's guide is gone");
        _mergedCell = to;
        // Cell 7 is the start of the merge of five, which comes after the wearing, so nothing
        // waits for that piece's countdown. The merge of three has to wait, because the speed-up
        // step taps its cooling piece.
        if (from == 7)
            _merged5 = true;
        else
            co_await AwaitMergedPiece();
    }

    // The server confirmed the merge and the merged piece stands cooling on its cell, its
    // countdown step begun when the tutorial has one.
    Routine AwaitMergedPiece() {
        auto cooling = [&] {
            // Status 3 is the one treated as cooling throughout this trip. A running countdown
            // guide is accepted in place of free touches, as the tutorial may hold them while it
            // shows its dialog.
            QKMergeMainController* board = Board();
            WeaponItemController* view = board ? board->ViewAt(_mergedCell) : nullptr;
            return view && view->cdStatus == 3 && MergeAnswered() &&
                   (view->CountdownGuideRunning() || TouchAllowed());
        };
        co_await Until(_part, cooling, kServerSeconds,
                       "the server's answer to the merge and the merged piece's countdown");
    }

    WeaponItemController* MergedPiece() const {
        QKMergeMainController* board = Board();
        return board ? board->ViewAt(_mergedCell) : nullptr;
    }

    // Taps the cooling piece, or follows the tutorial's countdown step to it: its dialog's OK,
    // then the tap on the hand.
    Routine TapCoolingPiece() {
        // Returns nothing to its caller: a missing piece or a refused tap is left in the part, and
        // SpeedUpAndWear asks Stopped() afterwards.
        WeaponItemController* view = MergedPiece();
        if (!view) {
            _part.GiveUp("the merged piece is gone from the board");
            co_return;
        }
        if (!view->CountdownGuideRunning()) {
            Log::Info(kTag, "the player taps the cooling " + PieceName(view->equipInfo.itemId) +
                                " (" + view->countdownLabel->text + " left)");
            Tap(_part, view->node(), "the cooling piece");
            co_return;
        }
        // The step may be met at its dialog or already at its hand. In the second case the block
        // for the dialog is skipped.
        auto guided = [&] { return TouchAllowed() && (WaitingDialog() || ShownArrow()); };
        if (!co_await Until(_part, guided, kScreenSeconds, "the tutorial's countdown step"))
            co_return;
        if (WaitingDialog()) {
            view = MergedPiece();
            Log::Info(kTag, "the tutorial frames the cooling " +
                                PieceName(view ? view->equipInfo.itemId : 0) + ": \"" +
                                DialogText() + "\"; the player taps OK");
            if (!Tap(_part, WaitingDialog()->mask->node(), "the tutorial's dialog"))
                co_return;
            // The dialog must be gone as well as the arrow shown, or the next tap could hit the
            // dialog's mask instead of the piece.
            auto pointed = [&] { return TouchAllowed() && !WaitingDialog() && ShownArrow(); };
            if (!co_await Until(_part, pointed, kScreenSeconds,
                                "the tutorial's hand on the cooling piece"))
                co_return;
        }
        // The piece is fetched again because the waits above gave the board time to change it.
        view = MergedPiece();
        if (!view) {
            _part.GiveUp("the guided piece is gone from the board");
            co_return;
        }
        const Vector3 at = WorldPosition(view->node());
        Log::Info(kTag, "the tutorial's hand points at the cooling piece (" +
                            view->countdownLabel->text + " left); the player taps it");
        if (!Input::TapAt({at.x, at.y}))
            _part.GiveUp("the guided piece took no tap: " + Input::LastMiss());
    }

    // The speed-up popup the cooling piece opens: the video while it is offered, else gems;
    // after the video, what is left of the cool-down is paid with gems. The wear popup then
    // offers the finished piece, which the player wears.
    Routine SpeedUpAndWear() {
        UIManager& ui = UIManager::Instance();
        // Limits the loop to one video. If the piece is still cooling after it, the second pass
        // taps the piece again, finds this flag set and goes on to the gems.
        bool videoWatched = false;
        for (;;) {
            co_await TapCoolingPiece();
            if (Stopped())
                co_return;
            // Its buttons take taps once it has come in.
            auto shown = [&] {
                auto* speedUp = ui.FindUI<QKMergeSpeedUpController>();
                if (!speedUp)
                    return false;
                Node* gem = speedUp->gemButton.Get();
                Node* video = speedUp->videoButton.Get();
                // One tappable button is enough, since the video is not offered each time and the
                // popup may show gems alone.
                return (gem && Tappable(*gem)) || (video && Tappable(*video));
            };
            if (!co_await Until(_part, shown, kScreenSeconds, "the speed-up popup"))
                co_return;
            auto* popup = ui.FindUI<QKMergeSpeedUpController>();
            Node* video = popup->videoButton.Get();
            if (videoWatched || !video || !video->activeSelf())
                break;
            Node* label = video->Find("Label");
            Text* text = label ? label->GetComponent<Text>() : nullptr;
            Log::Info(kTag, "the speed-up popup: " + popup->countdownLabel->text + " left for " +
                                popup->priceLabel->text + " gems or a video (\"" +
                                (text ? text->text : std::string()) +
                                "\"); the player watches the video");
            // The outcome of the show is queued before the tap, because the tap is what asks for
            // the video and may use the queued result at once.
            sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
            videoWatched = true;
            if (!Tap(_part, *video, "the video button"))
                co_return;
            // The video's end sends the speed-up; the server's answer takes the time off.
            auto answered = [&] {
                WeaponItemController* view = MergedPiece();
                // A finished piece is accepted even while touches are blocked, as the wear popup
                // may be on its way in. A piece still cooling needs free touches, because the next
                // pass has to tap it.
                return !ui.FindUI<QKMergeSpeedUpController>() && MergeAnswered() && view &&
                       (view->cdStatus != 3 || TouchAllowed());
            };
            if (!co_await Until(_part, answered, kServerSeconds,
                                "the server's answer to the video's speed-up"))
                co_return;
            // If the video took off all the remaining time, there is nothing left to pay for and
            // the wear popup comes next. Otherwise the loop goes round once more.
            if (WeaponItemController* view = MergedPiece(); view && view->cdStatus != 3) {
                Log::Info(kTag, "the server took its slot's time off and finished " +
                                    PieceName(view->equipInfo.itemId) + "; " + Purse());
                co_await Wear();
                co_return;
            }
        }
        // The loop breaks only after its wait has found the popup, with no further wait in
        // between, so it is used here without a test.
        auto* popup = ui.FindUI<QKMergeSpeedUpController>();
        Log::Info(kTag, "the speed-up popup: " + popup->countdownLabel->text + " left for " +
                            popup->priceLabel->text + " gems; the player pays with gems; " +
                            Purse());
        if (!popup->gemButton || !Tap(_part, *popup->gemButton.Get(), "the gem button"))
            co_return;
        co_await Wear();
    }

    Routine Wear() {
        UIManager& ui = UIManager::Instance();
        auto offered = [&] {
            // The popup accepts the tap on its background once its own flag permits clicks, so
            // existence, flag and a tappable background are all asked for.
            auto* wear = ui.FindUI<QKMergeUseEquipController>();
            Node* bg = wear ? wear->node().Find("Bg") : nullptr;
            return wear && wear->clickFlag && bg && Tappable(*bg);
        };
        if (!co_await Until(_part, offered, kServerSeconds,
                            "the wear popup offering the better piece"))
            co_return;
        auto* wear = ui.FindUI<QKMergeUseEquipController>();
        Log::Info(kTag, "the sped-up piece is finished; the wear popup offers " +
                            PieceName(wear->_itemId) + " (" + wear->levelLabel->text + ", " +
                            wear->bonusLabel->text + "); the player taps to wear it");
        Node* bg = wear->node().Find("Bg");
        if (!bg || !Tap(_part, *bg, "the wear popup"))
            co_return;
        // Set as soon as the tap is taken. If the popup then fails to close, the part fails for
        // that reason and not for a piece that was never worn.
        _worn = true;
        // The piece flies to the header; the popup's end hands the board its next guide.
        Handle<QKMergeUseEquipController> shown(wear);
        // The handle follows this one popup, and free touches show that the board can go on to its
        // next guide.
        auto gone = [&] { return !shown.Get() && TouchAllowed(); };
        co_await Until(_part, gone, kScreenSeconds, "the wear popup closing");
    }

    // The steps the wear popup's close brings: the new bonus in the header, then the merge of
    // five when the board holds one, or the hand on the close button.
    Routine FollowBoardGuides() {
        // A closed board ends the wait too, so that it is reported by name below instead of
        // running into the timeout. While the new bonus is being guided, the wait lasts until its
        // dialog can be tapped.
        auto settled = [&] {
            QKMergeMainController* board = Board();
            return !board || (TouchAllowed() && (!board->_guidingNewEquip || WaitingDialog()));
        };
        // Handles one guide per pass and then waits again. The bonus dialog and the merge of five
        // go round once more; the close button, or no guide at all, ends the routine.
        for (;;) {
            if (!co_await Until(_part, settled, kScreenSeconds, "the board's next guide"))
                co_return;
            QKMergeMainController* board = Board();
            if (!board) {
                _part.GiveUp("the merge board closed before its tips were read");
                co_return;
            }
            if (board->_guidingNewEquip) {
                Log::Info(kTag, "the tutorial frames the header's new bonus (" +
                                    board->bonusLabel->text + "): \"" + DialogText() +
                                    "\"; the player taps OK");
                if (!Tap(_part, WaitingDialog()->mask->node(), "the tutorial's dialog"))
                    co_return;
                auto read = [&] { return !WaitingDialog() || !Board(); };
                if (!co_await Until(_part, read, kScreenSeconds, "the dialog closing"))
                    co_return;
                continue;
            }
            // The test on _merged5 keeps the drag from being repeated if the board still reports
            // this guide after the merge was made.
            if (board->_guidingMerge5 && !_merged5) {
                co_await GuidedDrag(7, 3, "merge of five");
                if (Stopped())
                    co_return;
                continue;
            }
            // The step counts as finished although this trip made no such merge, which is how a
            // tutorial that left it out is recognised.
            if (!_merged5 && GuideUtil::IsGuideFinished(GuideStep::EquipMerge5))
                Log::Info(kTag,
                          "the tutorial's merge of five stays away: cells 3 to 7 hold no five "
                          "identical pieces done cooling");
            if (board->_guidingGoBack && board->closeButton) {
                const Vector3 at = WorldPosition(*board->closeButton.Get());
                Log::Info(kTag, "the tutorial's hand points at the close button: \"" +
                                    DialogText() + "\"; the player taps it and leaves the board; " +
                                    Purse());
                if (!Input::TapAt({at.x, at.y}))
                    _part.GiveUp("the guided close button took no tap: " + Input::LastMiss());
                // Set after a missed tap as well. In that case the part has already given up, so
                // the tips are skipped either way.
                _ledOff = true;
            }
            co_return;
        }
    }

    // The level tip of the worn gun, closed by a tap once it may close, then the rules popup.
    Routine LookAtTips() {
        UIManager& ui = UIManager::Instance();
        // A label that is absent is logged as a bare dash, which keeps it apart from one that is
        // present but empty and shows as two quotes.
        auto label = [](const Handle<Text>& text) {
            return text ? "\"" + text->text + "\"" : std::string("-");
        };
        auto boardButton = [](const char* name) {
            QKMergeMainController* board = Board();
            return board ? board->node().Find(name) : nullptr;
        };
        auto tipReady = [&] {
            Node* button = boardButton("TipButton");
            return button && Tappable(*button);
        };
        // The tap stands behind the ||, so it is tried only when the wait has succeeded, and the
        // button dereferenced there was found by that same wait.
        if (!co_await Until(_part, tipReady, kScreenSeconds, "the board's tip button") ||
            !Tap(_part, *boardButton("TipButton"), "the tip button"))
            co_return;
        if (!co_await TouchLanded(_part))
            co_return;
        // Looked up without a wait: the tip is expected to exist once the touch has landed, and
        // its absence then means that the tap opened nothing.
        auto* tip = ui.FindUI<QKMergeTipController>();
        if (!tip) {
            _part.GiveUp("the level tip did not open");
            co_return;
        }
        // Marks that are missing or switched off add nothing, so a line of five with two lit is
        // logged as 2.
        int marks = 0;
        for (const Handle<Image>& mark : tip->marks)
            marks += mark && mark->node().activeSelf() ? 1 : 0;
        Log::Info(kTag, "the player taps the tip button: the level tip of " +
                            PieceName(tip->weaponId) + " reads " + label(tip->titleText) + ", " +
                            label(tip->skillText) + ", " + label(tip->upgradeText) + ", " +
                            label(tip->nextLevelText) + " with " + std::to_string(marks) +
                            " marks of its line");
        // The tip ignores taps until it has been open for its time.
        co_await WaitForSeconds(QKMergeTipController::kCanCloseTime);
        Node* close = tip->node().Find("closeButton");
        if (!close || !Tap(_part, *close, "the open tip"))
            co_return;
        auto tipClosed = [&] { return !ui.FindUI<QKMergeTipController>() && TouchAllowed(); };
        if (!co_await Until(_part, tipClosed, kScreenSeconds, "the level tip closing"))
            co_return;
        Log::Info(kTag,
                  "a tap past half a second closes the tip; the player taps the rules button");
        auto infoReady = [&] {
            Node* button = boardButton("InfoButton");
            return button && Tappable(*button);
        };
        if (!co_await Until(_part, infoReady, kScreenSeconds, "the board's rules button") ||
            !Tap(_part, *boardButton("InfoButton"), "the rules button"))
            co_return;
        // Waits for the close button rather than for the popup alone, because closing is the next
        // thing the player does here.
        auto rulesShown = [&] {
            auto* shown = ui.FindUI<QKMergeInfoController>();
            Node* button = shown ? shown->node().Find("CloseButton") : nullptr;
            return button && Tappable(*button);
        };
        if (!co_await Until(_part, rulesShown, kScreenSeconds, "the rules popup"))
            co_return;
        auto* rules = ui.FindUI<QKMergeInfoController>();
        Node* title = rules->node().Find("Title");
        Text* text = title ? title->GetComponent<Text>() : nullptr;
        Log::Info(kTag, "the rules popup shows \"" + (text ? text->text : std::string()) +
                            "\"; the player closes it");
        Node* rulesClose = rules->node().Find("CloseButton");
        if (!rulesClose || !Tap(_part, *rulesClose, "the rules' close button"))
            co_return;
        auto rulesClosed = [&] { return !ui.FindUI<QKMergeInfoController>() && TouchAllowed(); };
        co_await Until(_part, rulesClosed, kScreenSeconds, "the rules popup closing");
    }

    // The board closes on every way out; the part finishes only with the better piece worn.
    void Leave() {
        // The test on Stopped() preserves an earlier reason for giving up, which says more than
        // the missing piece that follows from it.
        if (!_worn && !Stopped())
            _part.GiveUp("the better piece was never worn");
        // The board may be gone already, for instance after the tutorial's tap on the close
        // button, and then there is nothing to close.
        QKMergeMainController* board = Board();
        if (!board)
            return;
        HProfileManager& profile = HProfileManager::Instance();
        Log::Info(kTag, "the player wears " + PieceName(profile.AttackWeapon()) + " and " +
                            PieceName(profile.RaidWeapon()) + "; the header reads " +
                            board->levelLabel->text + "; the player closes the board; " + Purse());
        // Called directly instead of through a tap, so the board also closes after a failure that
        // has left touches blocked.
        board->onClose();
    }

    Part& _part;
    // Stays -1 until a drag has merged something; the speed-up and wear steps find their piece
    // through it.
    int32_t _mergedCell = -1;
    bool _merged5 = false;
    bool _worn = false;
    bool _ledOff = false;  // the tutorial's hand took the player off the board
};

}  // namespace

Routine PlayEquipTrip(Part& part) {
    // The trip lives in this coroutine's frame, so the object that its member coroutines work on
    // stays alive across their waits until Play has ended.
    EquipTrip trip(part);
    co_await trip.Play();
}

}  // namespace tolvaro::player
