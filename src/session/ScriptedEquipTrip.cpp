/*
 * Plays the equipment trip as steps that Tick advances: open the merge board from the HUD, merge
 * three pieces, speed up the cooling result, wear it, read the tips and close. Tick looks the UI
 * up afresh and does nothing before _wait, which gives the UI time to react to the last tap.
 * _mergedCell carries the merge's cell from the drag to the speed-up. A failure after the board
 * has opened is logged and leads to kClose, so the board still gets closed; one before that ends
 * the trip in kDone.
 */
#include "session/ScriptedEquipTrip.h"

#include <string>

#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeInfoController.h"
#include "merge/QKMergeSpeedUpController.h"
#include "merge/QKMergeTipController.h"
#include "merge/QKMergeUseEquipController.h"
#include "merge/WeaponItemController.h"
#include "profile/HProfileManager.h"
#include "sdk/AdMediation.h"
#include "session/SessionView.h"
#include "slot/ui/QKUnlockAutoSpinPopup.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/TopUIController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro::session {
namespace {

// Empty when there is no dialog or it has no text, so the result can go straight into a log line.
std::string DialogText() {
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    return dialog && dialog->contentText ? dialog->contentText->text : std::string();
}

// The tutorial's dialog waiting for its OK: the player reads it and taps. True when one was.
bool TapGuideDialog(const std::string& what) {
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    // The dialog object can exist without being shown, so both it and its mask have to be active
    // before it counts as waiting.
    if (!dialog || !dialog->node().activeSelf() || !dialog->mask ||
        !dialog->mask->node().activeSelf())
        return false;
    Log::Info(kTag, what + ": \"" + DialogText() + "\"; the player taps OK");
    if (!Input::Tap(dialog->mask->node()))
        Log::Error(kTag, "the dialog took no tap: " + Input::LastMiss());
    // A missed tap returns true as well: the dialog is still up, and the callers keep their step
    // and try again on a later Tick.
    return true;
}

}  // namespace

void ScriptedEquipTrip::Tick() {
    using namespace tolvaro;
    // This can run before the UI exists, so HasInstance is asked before Instance is used below.
    if (_step == kDone || !UIManager::HasInstance() || Time::time() < _wait)
        return;
    UIManager& ui = UIManager::Instance();
    // Null until the board opens and again once it closes, which is why kLook, kClose and the tip
    // steps test it.
    auto* board = ui.FindUI<QKMergeMainController>();
    switch (_step) {
        // The order of the checks matters: popups are cleared first, then the button must be there
        // and the panel free to touch, then the HUD must stand on the slot, and only then is the
        // button tapped. All but the last tap leave the step at kOpen, so the checks start over on
        // the next Tick.
        case kOpen: {
            auto* hud = dynamic_cast<TopUIController*>(ui.topUIController.Get());
            Node* button = hud ? hud->equipEntrance.Get() : nullptr;
            // The new island's checks tell once that a held spin button spins on its own.
            if (ui.FindUI<QKUnlockAutoSpinPopup>() && ui.interactMask.Get() &&
                !ui.interactMask->isForbidTouch() && !_autoSpinClosed) {
                const std::string ok = "UIRoot/PopupRoot/QKUnlockAutoSpinPopup000/OkButton";
                Log::Info(kTag,
                          "the new island's checks tell that a held spin button spins "
                          "on its own; the player taps OK");
                // A tap that lands sets _autoSpinClosed, so the popup is not tapped again while it
                // is still found. A miss leaves it false and is tried again half a second later.
                _autoSpinClosed = Input::Tap(ok);
                if (!_autoSpinClosed) {
                    Log::Warning(kTag, "the OK button took no tap: " + Input::LastMiss());
                    _wait = Time::time() + 0.5;
                }
                return;
            }
            // Offers the slot's checks bring on the way are closed as they come.
            if (Node* root = SceneLoader::FindNode("UIRoot/PopupRoot");
                root && !ui.canTouchPanel() && ui.interactMask.Get() &&
                !ui.interactMask->isForbidTouch()) {
                // Closes one popup a Tick, the first active one in child order with a visible
                // close button. The 0.6 wait follows a hit and a miss alike, and since the step
                // stays the same, a missed popup is simply met again.
                for (int i = 0; i < root->childCount(); ++i) {
                    Node* popup = root->GetChild(i);
                    Node* close = nullptr;
                    for (const char* path : {"CloseButton", "Content/CloseButton"})
                        if (!close && popup->activeSelf())
                            close = popup->Find(path);
                    if (close && close->activeInHierarchy()) {
                        Log::Info(kTag,
                                  "the slot shows " + popup->name() + "; the player closes it");
                        if (!Input::Tap(*close))
                            Log::Warning(kTag,
                                         "its close button took no tap: " + Input::LastMiss());
                        _wait = Time::time() + 0.6;
                        return;
                    }
                }
            }
            if (!button || !ui.canTouchPanel()) {
                // _openSince is 0 until the first Tick that has to wait here, and this step does
                // not clear it. More than 10 after that, the popups in the way are logged once,
                // thanks to _openLogged, and the waiting goes on. If the wait began at 12, the
                // message comes on the first waiting Tick past 22.
                if (_openSince == 0)
                    _openSince = Time::time();
                if (!_openLogged && Time::time() - _openSince > 10) {
                    _openLogged = true;
                    std::string popups;
                    if (Node* root = SceneLoader::FindNode("UIRoot/PopupRoot"))
                        for (int i = 0; i < root->childCount(); ++i)
                            if (root->GetChild(i)->activeSelf())
                                popups += " " + root->GetChild(i)->name();
                    Log::Error(kTag, std::string("the equipment button waits: ") +
                                         (button ? "" : "no button; ") +
                                         std::to_string(ui.popUpCount()) +
                                         " popups open:" + popups);
                }
                return;
            }
            // The equipment button stands on the slot's side of the HUD.
            if (hud->bottomIndex() != static_cast<int>(PanelEnum::Slot)) {
                // hud needs no test here: the button comes from it, and a null button has already
                // returned.
                Log::Info(kTag, "the player goes to the slot for the equipment button");
                if (!Input::Tap("UIRoot/PanelRoot/TopUIController000/Bar/SlotButton"))
                    Log::Warning(kTag, "the slot button took no tap: " + Input::LastMiss());
                _wait = Time::time() + 1.0;
                return;
            }
            Log::Info(kTag, std::string("the player taps the HUD's equipment button (red dot ") +
                                (MergeManager::Instance().hasNewTip() ? "on" : "off") + ")");
            if (!Input::Tap(*button)) {
                std::string hidden;
                // A node is hidden when a parent is switched off, even if it is active itself, so
                // the whole chain from the button to the root is listed to show which level hides
                // it.
                for (Node* n = button; n; n = n->parent())
                    if (!n->activeSelf())
                        hidden += " " + n->name();
                Log::Error(
                    kTag, "the equipment button did not take the tap: " + Input::LastMiss() +
                              " (hidden:" + hidden + "; function " +
                              (TableManager::isFunctionOpen("equip") ? "open" : "closed") +
                              ", chest tutorial " +
                              (GuideUtil::IsGuideFinished(GuideStep::EquipEntry) ? "over" : "due") +
                              ", panel " + std::to_string(hud->bottomIndex()) + ")");
                // No board is open yet, so there is nothing for kClose to close.
                _step = kDone;
                return;
            }
            _step = kLook;
            _wait = Time::time() + 1.5;
            return;
        }
        case kLook:
            if (!board) {
                Log::Error(kTag, "the merge board did not open");
                _step = kDone;
                return;
            }
            Log::Info(
                kTag,
                "the merge board shows " + std::to_string(board->weaponDic.size()) + " pieces on " +
                    std::to_string(MergeManager::Instance().MAP_HEIGHT()) +
                    " rows; the pieces that came due went out in one confirmation (merge seq " +
                    std::to_string(MergeManager::Instance().MergeSeqId()) +
                    "); header: " + board->levelLabel->text + ", " + board->bonusLabel->text);
            // Read before the drag, while the guide is still up; DialogText then gives the text
            // the player sees.
            if (board->_guidingMerge)
                Log::Info(kTag,
                          "the tutorial's drag guide darkens the board but cells 0 to 2, its "
                          "hand drags from cell 0 to cell 1: \"" +
                              DialogText() + "\"");
            _step = kDrag;
            return;
        case kDrag:
            // With the tutorial's guide up the cells are fixed, 0 onto 2; without it Drag searches
            // the board for a trio.
            if (board->_guidingMerge)
                GuidedDrag(*board, 0, 2, "merge of three");
            else
                Drag(*board);
            return;
        case kCountdownGuide:
            FollowCountdownGuide(*board);
            return;
        // This step is reached before the video and again after it. The first time the piece is
        // tapped to open the speed-up popup. The second time, a cdStatus other than 3 means the
        // video finished the piece and kWear follows; if it is still 3, the piece is tapped again
        // and kSpeedUp pays with gems, because _videoWatched is set by then.
        case kTapCooling: {
            WeaponItemController* view = board->ViewAt(_mergedCell);
            if (view && view->cdStatus != 3 && _videoWatched) {
                Log::Info(kTag, "the server took its slot's time off and finished " +
                                    MergeManager::getWeaponIconName(view->equipInfo.itemId) + "; " +
                                    Purse());
                _step = kWear;
                return;
            }
            // The code takes cdStatus 3 as a piece that offers a speed-up. Any other value without
            // a watched video, or an empty cell, means that the merge did not leave what this step
            // needs.
            if (!view || view->cdStatus != 3) {
                Log::Error(kTag, "the merged piece does not offer a speed-up");
                _step = kClose;
                return;
            }
            Log::Info(kTag, "the player taps the cooling " +
                                MergeManager::getWeaponIconName(view->equipInfo.itemId) + " (" +
                                view->countdownLabel->text + " left)");
            Input::Tap(view->node());
            _step = kSpeedUp;
            _wait = Time::time() + 0.8;
            return;
        }
        case kSpeedUp: {
            auto* popup = ui.FindUI<QKMergeSpeedUpController>();
            if (!popup) {
                Log::Error(kTag, "the speed-up popup did not open");
                _step = kClose;
                return;
            }
            Node* video = popup->videoButton.Get();
            if (!_videoWatched && video && video->activeSelf()) {
                Node* label = video->Find("Label");
                Log::Info(kTag, "the speed-up popup: " + popup->countdownLabel->text +
                                    " left for " + popup->priceLabel->text +
                                    " gems or a video (\"" +
                                    (label ? label->GetComponent<Text>()->text : "") +
                                    "\"); the player watches the video");
                // The ad's result is queued before the tap, so it is already there when the tap
                // starts the video.
                sdk::AdMediation::Instance().QueueShow(sdk::AdMediation::WatchedToTheEnd());
                _videoWatched = true;
                if (!Input::Tap(*video)) {
                    Log::Error(kTag, "the video button did not take the tap: " + Input::LastMiss());
                    _step = kClose;
                    return;
                }
                // Back to the piece instead of on to kWear, because the video may not have taken
                // off all of the time that was left.
                _step = kTapCooling;
                _wait = Time::time() + 2.5;
                return;
            }
            // Reached when the popup shows no video button or the video has already been watched.
            // The payment is not checked here: if it fails, no wear popup appears and the deadline
            // in kWear reports it.
            Log::Info(kTag, "the speed-up popup: " + popup->countdownLabel->text + " left for " +
                                popup->priceLabel->text + " gems; the player pays with gems; " +
                                Purse());
            Input::Tap(*popup->gemButton.Get());
            _step = kWear;
            _wait = Time::time() + 1.0;
            return;
        }
        case kWear: {
            auto* wear = ui.FindUI<QKMergeUseEquipController>();
            if (!wear) {
                // The first Tick without the popup finds _wearDeadline at 0 and sets it 5 ahead; a
                // later one past that time gives up. If the wait starts at 40, the deadline is 45
                // and a Tick at 45.1 ends it. The test for more than 0 keeps an unset deadline
                // from counting as passed.
                if (Time::time() > _wearDeadline && _wearDeadline > 0) {
                    Log::Error(kTag, "no better piece was offered for wearing");
                    _step = kClose;
                } else if (_wearDeadline == 0) {
                    _wearDeadline = Time::time() + 5;
                }
                return;
            }
            // The popup is left alone until its clickFlag is set; until then the step just comes
            // back on the next Tick.
            if (!wear->clickFlag)
                return;
            Log::Info(kTag, "the sped-up piece is finished; the wear popup offers " +
                                MergeManager::getWeaponIconName(wear->_itemId) + " (" +
                                wear->levelLabel->text + ", " + wear->bonusLabel->text +
                                "); the player taps to wear it");
            Input::Tap(*wear->node().Find("Bg"));
            _worn = true;
            _step = kClose;
            // The long wait leaves the popup time to go away; kClose looks for it again and holds
            // back while it is still there.
            _wait = Time::time() + 3.0;
            return;
        }
        // Good and failed paths both end up here, some of them more than once. The wear popup has
        // to be gone first, then the guides are followed, then the tips are read once, and after
        // that the board is closed.
        case kClose:
            if (ui.FindUI<QKMergeUseEquipController>())
                return;
            // The tutorial's steps go first: their guides cover the tip buttons.
            if (board && FollowBoardGuides(*board))
                return;
            if (board && !_tipLooked) {
                // Set before the tips are tried, so a failed tip step that returns to kClose goes
                // on to closing the board and does not start the tips again.
                _tipLooked = true;
                _step = kTip;
                return;
            }
            Log::Info(
                kTag,
                "the player wears " +
                    MergeManager::getWeaponIconName(HProfileManager::Instance().AttackWeapon()) +
                    " and " +
                    MergeManager::getWeaponIconName(HProfileManager::Instance().RaidWeapon()) +
                    "; the header reads " + (board ? board->levelLabel->text : "") +
                    "; the player closes the board; " + Purse());
            if (board)
                board->onClose();
            _step = kDone;
            // A trip that failed on the way also gets here, so the result rests on the two flags:
            // _worn from the wear popup's tap and _tipsRead from the last tip step.
            _finished = _worn && _tipsRead;
            return;
        case kTip:
        case kTipClose:
        case kRules:
        case kRulesClose:
            if (!board) {
                Log::Error(kTag, "the merge board closed before its tips were read");
                _step = kClose;
                return;
            }
            LookAtTips(*board);
            return;
        default:
            return;
    }
}

// Handles the four tip steps, one a Tick: open the level tip, close it, open the rules, close
// them. A problem logs an error and sets kClose, from where Tick goes on to close the board, and
// _tipsRead then stays false.
void ScriptedEquipTrip::LookAtTips(tolvaro::QKMergeMainController& board) {
    using namespace tolvaro;
    UIManager& ui = UIManager::Instance();
    // On failure it has already logged the reason and set kClose, so callers need only return. A
    // null node counts as a miss, which lets them pass the result of Find unchecked.
    auto tap = [this](Node* n, const char* what) {
        if (n && Input::Tap(*n))
            return true;
        Log::Error(kTag, std::string(what) + " took no tap: " +
                             (n ? Input::LastMiss() : std::string("not in the template")));
        _step = kClose;
        return false;
    };
    auto label = [](const Handle<Text>& text) {
        return text ? "\"" + text->text + "\"" : std::string("-");
    };
    switch (_step) {
        case kTip: {
            if (!tap(board.node().Find("TipButton"), "the tip button"))
                return;
            // The tip is looked for in the same Tick as the tap, so it has to open during the tap
            // itself.
            auto* tip = ui.FindUI<QKMergeTipController>();
            if (!tip) {
                Log::Error(kTag, "the level tip did not open");
                _step = kClose;
                return;
            }
            // Counts the marks that are switched on; empty handles add 0.
            int marks = 0;
            for (const Handle<Image>& mark : tip->marks)
                marks += mark && mark->node().activeSelf() ? 1 : 0;
            Log::Info(kTag, "the player taps the tip button: the level tip of " +
                                MergeManager::getWeaponIconName(tip->weaponId) + " reads " +
                                label(tip->titleText) + ", " + label(tip->skillText) + ", " +
                                label(tip->upgradeText) + ", " + label(tip->nextLevelText) +
                                " with " + std::to_string(marks) + " marks of its line");
            _step = kTipClose;
            // The tip takes a closing tap only after half a second, and 0.6 puts the next step's
            // tap just past that.
            _wait = Time::time() + 0.6;
            return;
        }
        case kTipClose: {
            auto* tip = ui.FindUI<QKMergeTipController>();
            // If the tip has closed by itself, `tip` is null and the helper reports the miss
            // instead of reading through it.
            if (!tap(tip ? tip->node().Find("closeButton") : nullptr, "the open tip"))
                return;
            _step = kRules;
            _wait = Time::time() + 0.3;
            return;
        }
        case kRules:
            // A tip that is still found after the 0.3 wait did not take the closing tap, and the
            // rules button is not tried while it is open.
            if (ui.FindUI<QKMergeTipController>()) {
                Log::Error(kTag, "the level tip stayed open after a tap past half a second");
                _step = kClose;
                return;
            }
            Log::Info(kTag,
                      "a tap past half a second closes the tip; the player taps the "
                      "rules button");
            if (!tap(board.node().Find("InfoButton"), "the rules button"))
                return;
            _step = kRulesClose;
            // Unlike the level tip, the rules popup is looked for on a later Tick, so it has half
            // a second to open.
            _wait = Time::time() + 0.5;
            return;
        case kRulesClose: {
            auto* rules = ui.FindUI<QKMergeInfoController>();
            if (!rules) {
                Log::Error(kTag, "the rules popup did not open");
                _step = kClose;
                return;
            }
            Node* title = rules->node().Find("Title");
            Text* text = title ? title->GetComponent<Text>() : nullptr;
            Log::Info(kTag, "the rules popup shows \"" + (text ? text->text : std::string()) +
                                "\"; the player closes it");
            if (!tap(rules->node().Find("CloseButton"), "the rules' close button"))
                return;
            // Set last, so it is true only when the tip and the rules were both opened and closed.
            _tipsRead = true;
            _step = kClose;
            _wait = Time::time() + 0.5;
            return;
        }
        default:
            return;
    }
}

void ScriptedEquipTrip::Drag(tolvaro::QKMergeMainController& board) {
    using namespace tolvaro;
    MergeManager& merge = MergeManager::Instance();
    // Goes through ordered pairs of cells and drags the first pair for which getAccessNeighbor
    // returns a group of exactly three. Groups of two, four or five are passed over, and so is a
    // dragged piece that is still cooling. Both directions are tried, since cell 1 onto 2 and cell
    // 2 onto 1 can give different groups.
    for (const auto& [from, fromView] : board.weaponDic) {
        for (const auto& [to, toView] : board.weaponDic) {
            if (from == to || !fromView || fromView->Cooling())
                continue;
            const auto group =
                merge.getAccessNeighbor(WeaponTile::FromIndex(from), WeaponTile::FromIndex(to));
            if (group.size() != 3)
                continue;
            const int32_t itemId = fromView->equipInfo.itemId;
            const int32_t before = merge.MergeSeqId();
            // Both positions are taken before the drag, because the merge replaces the views they
            // are read from.
            const Vector3 a = WorldPosition(fromView->node());
            const Vector3 b = WorldPosition(*board.gridItemLDic.at(to).Get());
            Log::Info(kTag, "the player drags " + MergeManager::getWeaponIconName(itemId) +
                                " from cell " + std::to_string(from) + " onto cell " +
                                std::to_string(to) + ", where three of them touch");
            // The drag's merge rebuilds the board's list of pieces, which `to` refers into.
            _mergedCell = to;
            if (!Input::DragAt({a.x, a.y}, {b.x, b.y})) {
                Log::Error(kTag, "the drag did not land: " + Input::LastMiss());
                _step = kClose;
                return;
            }
            // Read from the map data and not from the views; the cell can be empty, and the log
            // then says "nothing".
            const auto& piece = merge.getMapData().At(WeaponTile::FromIndex(_mergedCell));
            Log::Info(kTag, "they merge into " +
                                (piece ? MergeManager::getWeaponIconName(piece->itemId)
                                       : std::string("nothing")) +
                                " on cell " + std::to_string(_mergedCell) + "; " +
                                std::to_string(merge.MergeSeqId() - before) +
                                " \"equipMerge\" queued as seq " +
                                std::to_string(merge.MergeSeqId()));
            // The return below has to leave both loops at once: the merge has rebuilt weaponDic,
            // so its iterators must not be advanced.
            _step = kCountdownGuide;
            _wait = tolvaro::Time::time() + 1.5;
            return;
        }
    }
    Log::Error(kTag, "no three identical pieces to merge on the board");
    _step = kClose;
}

// Comes back each Tick until the guide has been followed. The dialog is tapped first, and only
// when no dialog is up is the hand looked for. With no guide running, kTapCooling does the tapping
// instead.
void ScriptedEquipTrip::FollowCountdownGuide(tolvaro::QKMergeMainController& board) {
    using namespace tolvaro;
    // The merged piece cools down: the tutorial frames it, and its dialog's OK brings the hand
    // that finishes it.
    WeaponItemController* view = board.ViewAt(_mergedCell);
    if (!view || !view->CountdownGuideRunning()) {
        _step = kTapCooling;
        return;
    }
    UIManager& ui = UIManager::Instance();
    // While touches are held back a tap would be lost, so the step waits without changing
    // anything.
    if (ui.interactMask.Get() && ui.interactMask->isForbidTouch())
        return;
    if (TapGuideDialog("the tutorial frames the cooling " +
                       MergeManager::getWeaponIconName(view->equipInfo.itemId)))
        return;
    GuideArrowController* arrow = UIGuider::Instance().GetOrCreateArrowGuide();
    // Between the dialog's OK and the hand's appearance there is nothing to tap yet.
    if (!arrow || !arrow->node().activeSelf())
        return;
    const Vector3 at = WorldPosition(view->node());
    Log::Info(kTag, "the tutorial's hand points at the cooling piece (" +
                        view->countdownLabel->text + " left); the player taps it");
    if (!Input::TapAt({at.x, at.y})) {
        Log::Error(kTag, "the guided piece took no tap: " + Input::LastMiss());
        _step = kClose;
        return;
    }
    // This tap is the one kTapCooling would have made, so that step is skipped and the popup is
    // expected next.
    _step = kSpeedUp;
    _wait = Time::time() + 0.8;
}

// True means that a guide took this Tick, and Tick then stays away from the tips and from closing
// the board. At most one guide is handled a call, in the order new bonus, merge of five, way back.
bool ScriptedEquipTrip::FollowBoardGuides(tolvaro::QKMergeMainController& board) {
    using namespace tolvaro;
    if (board._guidingNewEquip) {
        const bool tapped = TapGuideDialog("the tutorial frames the header's new bonus (" +
                                           board.bonusLabel->text + ")");
        _wait = Time::time() + 0.5;
        // True also while the guide is up but its dialog is not there to tap yet, so the board is
        // not closed under it.
        return tapped || board._guidingNewEquip;
    }
    if (board._guidingMerge5) {
        GuidedDrag(board, 7, 3, "merge of five");
        return true;
    }
    // Logged once at most, and only if the guide counts as finished without this trip having made
    // the merge, which _merged5 tells.
    if (!_merge5Told && GuideUtil::IsGuideFinished(GuideStep::EquipMerge5)) {
        _merge5Told = true;
        if (!_merged5)
            Log::Info(kTag,
                      "the tutorial's merge of five stays away: cells 3 to 7 hold no five "
                      "identical pieces done cooling");
    }
    if (board._guidingGoBack && board.closeButton) {
        const Vector3 at = WorldPosition(*board.closeButton.Get());
        Log::Info(kTag, "the tutorial's hand points at the close button: \"" + DialogText() +
                            "\"; the player taps it and leaves the board; " + Purse());
        if (!Input::TapAt({at.x, at.y}))
            Log::Error(kTag, "the guided close button took no tap: " + Input::LastMiss());
        // The tap on the guided close button leaves the board, so kClose cannot run again. The
        // tips may not have been read by then, so the result here rests on _worn alone.
        _step = kDone;
        _finished = _worn;
        return true;
    }
    return false;
}

// Makes the one drag the tutorial asks for, then sends the trip on according to which merge it
// was. Drag searches for its cells, while here the caller names them.
void ScriptedEquipTrip::GuidedDrag(tolvaro::QKMergeMainController& board, int32_t from, int32_t to,
                                   const std::string& what) {
    using namespace tolvaro;
    MergeManager& merge = MergeManager::Instance();
    WeaponItemController* view = board.ViewAt(from);
    Node* cell = board.CellNode(to);
    if (!view || !cell) {
        Log::Error(kTag, "the guided " + what + " has no piece on cell " + std::to_string(from));
        _step = kClose;
        return;
    }
    const int32_t before = merge.MergeSeqId();
    const Vector3 a = WorldPosition(view->node()), b = WorldPosition(*cell);
    Log::Info(kTag, "the player follows the tutorial's " + what + ": drags " +
                        MergeManager::getWeaponIconName(view->equipInfo.itemId) + " from cell " +
                        std::to_string(from) + " onto cell " + std::to_string(to));
    // A drag that lands is not enough: the merge sequence number must have moved too. If it was 8
    // before and is still 8 afterwards, the drag hit the board without merging anything.
    if (!Input::DragAt({a.x, a.y}, {b.x, b.y}) || merge.MergeSeqId() == before) {
        Log::Error(kTag, "the guided drag did not merge: " + Input::LastMiss());
        _step = kClose;
        return;
    }
    const auto& piece = merge.getMapData().At(WeaponTile::FromIndex(to));
    Log::Info(kTag, "they merge into " +
                        (piece ? MergeManager::getWeaponIconName(piece->itemId)
                               : std::string("nothing")) +
                        " on cell " + std::to_string(to) + " as seq " +
                        std::to_string(merge.MergeSeqId()) + "; the tutorial's guide is gone");
    // The starting cell tells the two merges apart. From 7 onto 3 is the merge of five, which
    // comes after the wearing and so returns to kClose. From 0 onto 2 is the merge of three, whose
    // new piece on cell 2 still has to be sped up, so kCountdownGuide follows.
    const bool five = from == 7;
    // Keeps an earlier merge of five on record, since a merge of three alone would set it to
    // false.
    _merged5 = _merged5 || five;
    _mergedCell = to;
    _step = five ? kClose : kCountdownGuide;
    _wait = Time::time() + 1.5;
}

}  // namespace tolvaro::session
