/*
 * Drives the board screen through its tutorial steps with simulated taps and drags and checks the
 * mask, dialog, arrow and input lock. A step shows while its finished flag is unset and the board
 * meets its condition; the flag is set when the step has had its turn, not when the player
 * completes it. Tests therefore set the flags and place the pieces before they open the screen.
 * They move time on with Advance and feed server replies with Answer. The tutorial widgets are
 * shared through UIGuider, so each case closes its board before the next begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "data/TableManager.h"
#include "engine/ui/Input.h"
#include "merge/MergeScreenTestSupport.h"
#include "merge/QKMergeMainController.h"
#include "merge/QKMergeSpeedUpController.h"
#include "merge/QKMergeUseEquipController.h"
#include "merge/WeaponItemController.h"
#include "ui/GuideArrowController.h"
#include "ui/GuideDialogController.h"
#include "ui/GuideMaskController.h"
#include "ui/NoticeController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kUseEquip = "logic.logicHandler.useEquip";

// The board screen of a new player, over the real board, its queue, the tutorial's widgets and
// the fake connector: the board's tutorial steps lead the player.
class MergeGuideTest : public testing::MergeScreenTestBase {
  protected:
    // closed counts the calls of the close callback, so a test can tell one close from two. The
    // countdown tests open the screen themselves, because the 0.2 seconds spent here would shift
    // the moments they measure.
    QKMergeMainController* OpenBoard() {
        QKMergeMainController* screen = QKMergeMainController::createAndPopup([this] { ++closed; });
        Advance(0.2);
        return screen;
    }
    // Opens a step again by writing false to its key in the player's storage, so that one test can
    // run the same step for several cases.
    static void Unfinish(GuideStep step) {
        LocalStorage::SetBool(GuideKey(step), false, LocalStorage::Scope::Player);
    }
    static void Finish(std::initializer_list<GuideStep> steps) {
        for (GuideStep step : steps)
            GuideUtil::SetGuideFinished(step);
    }
    // Cells are counted row by row over seven columns: cell 20 becomes row 2, column 6.
    static void Place(const std::vector<std::pair<int32_t, int32_t>>& pieces) {
        for (auto [cell, id] : pieces)
            Put(cell / kMergeMapWidth, cell % kMergeMapWidth, id);
    }

    // What the tutorial shows.
    static GuideMaskBase* Mask() { return UIGuider::Instance().GetOrCreateMaskGuide()->shown(); }
    static GuideDialogController& Dialog() {
        return *UIGuider::Instance().GetOrCreateDialogGuide();
    }
    static bool DialogShown() { return Dialog().node().activeSelf(); }
    static std::string DialogText() { return Dialog().contentText->text; }
    static GuideArrowController& Arrow() { return *UIGuider::Instance().GetOrCreateArrowGuide(); }
    // Both nodes are checked, because a step can frame a piece or a bonus before, or without,
    // showing the hand.
    static bool HandShown() { return Arrow().node().activeSelf() && Arrow().hand->activeSelf(); }
    static bool NothingShown() { return !Mask() && !DialogShown() && !Arrow().node().activeSelf(); }
    static std::string DialogOf(int id) { return TableManager::GetGuideDialogById(id)->content; }
    static bool TapDialog() { return Input::Tap(Dialog().mask->node()); }

    // Wears the better piece the board offers, as the player does, until the wear popup has
    // closed.
    void WearOffered(int32_t itemId) {
        // The popup must already be open, which needs a finished piece on the board better than
        // the worn one when the screen opens.
        auto* wear = UIManager::Instance().FindUI<QKMergeUseEquipController>();
        ASSERT_NE(wear, nullptr);
        Advance(8);
        ASSERT_TRUE(Input::Tap(*wear->node().Find("Bg")));
        Step(0);
        // The reply reports success for the offered item. It always names the attack slot, so this
        // helper fits guns only.
        Answer(kUseEquip, {{"type", "S2CUseEquip"},
                           {"errorCode", 0},
                           {"itemId", itemId},
                           {"equipType", "attack"},
                           {"index", 0},
                           {"stars", 20}});
        Advance(2);
        // The popup has to be gone here, since the tutorial step that follows a wear starts on its
        // close.
        ASSERT_EQ(UIManager::Instance().InstanceCount<QKMergeUseEquipController>(), 0);
    }

    int closed = 0;
};

TEST_F(MergeGuideTest, TheFirstMergeIsGuidedOnlyForAGroupOfExactlyThreeFromCellZeroOntoCellTwo) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> pieces;  // cell, item id
        bool guided;
        bool cooling = false;  // a cooling piece on cell 20: the merge step still goes first
    };
    // Each unguided group breaks one condition: cells 0 and 2 alone do not touch, a fourth piece
    // on cell 3 makes the group too large, and item 2 on cell 1 cuts the link between the other
    // two.
    const Case cases[] = {
        {"three in a row", {{0, 1}, {1, 1}, {2, 1}}, true},
        {"three in a row beside a cooling piece", {{0, 1}, {1, 1}, {2, 1}}, true, true},
        // The wear popup that opens over it must be in reach.
        {"three in a row and a better piece to wear", {{0, 1}, {1, 1}, {2, 1}, {20, 3}}, false},
        {"two", {{0, 1}, {2, 1}}, false},
        {"four", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, false},
        {"a different piece between", {{0, 1}, {1, 2}, {2, 1}}, false},
        {"an empty board", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list laid out as the server's clears the board, so pieces of the previous case
        // cannot join this one's group.
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        Unfinish(GuideStep::EquipMerge);
        Place(c.pieces);
        if (c.cooling)
            Merge().setMapEquipInfo(2, 6, Cooling(720000, 5, 45));
        QKMergeMainController* screen = OpenBoard();
        // A wear popup may have opened over the board. It is closed without wearing anything, so
        // the checks below see the merge step alone.
        UIManager::Instance().CloseUI<QKMergeUseEquipController>();
        EXPECT_EQ(screen->_guidingMerge, c.guided);
        // The cooling piece's own step stays open for later, because the merge step took the turn.
        EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::EquipCountdown));
        EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::EquipMerge)) << "finished once seen";
        EXPECT_EQ(Mask() != nullptr, c.guided);
        EXPECT_EQ(DialogShown(), c.guided);
        EXPECT_EQ(Arrow().dragAnimRunning(), c.guided);
        if (c.guided) {
            EXPECT_EQ(Mask(), UIGuider::Instance().GetOrCreateMaskGuide()->rectDragMask.Get());
            EXPECT_EQ(DialogText(), DialogOf(GuideDialogId::EquipMerge));
        }
        // The guide is taken down with the screen; the second that follows lets the close finish
        // before the widgets are checked.
        screen->onClose();
        Advance(1);
        EXPECT_TRUE(NothingShown());
    }
    // Seen once, never again.
    Place({{0, 1}, {1, 1}, {2, 1}});
    EXPECT_FALSE(OpenBoard()->_guidingMerge);
}

TEST_F(MergeGuideTest, TheGuidedMergeTakesOnlyCellZeroAndOnlyDropsOnTheFirstThreeCells) {
    // The shovel on cell 12 is not part of the group. It serves at the end, to show that other
    // pieces can be moved once the guide is over.
    Place({{0, 1}, {1, 1}, {2, 1}, {12, 101}});
    QKMergeMainController* screen = OpenBoard();
    ASSERT_TRUE(screen->_guidingMerge);
    struct Drag {
        const char* name;
        int32_t from, to;
        std::string row0;
        bool guiding;
    };
    // The drags go through the tutorial's mask as the finger's would.
    const Drag drags[] = {
        {"another piece of the group", 1, 5, "1 1 1 . . . .", true},
        {"cell 0 beyond the guided cells", 0, 5, "1 1 1 . . . .", true},
        {"cell 0 onto cell 2", 0, 2, ". . 2* . . . .", false},
    };
    // The drags run in this order on one board. The first two must change nothing, or the third
    // would not find its three pieces.
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        // The input layer delivers a drag even when the guide turns it down, so this result is
        // true in all cases; the picture and the count of sent merges tell whether the board took
        // it.
        ASSERT_TRUE(Input::DragAt(At(screen->ViewAt(d.from)->node()), CellPoint(*screen, d.to)))
            << Input::LastMiss();
        EXPECT_EQ(Picture()[0], d.row0);
        EXPECT_EQ(screen->_guidingMerge, d.guiding);
        EXPECT_EQ(Sent(kMerge), d.guiding ? 0u : 1u);
    }
    // The merged piece cools down: the next step begins on it instead.
    EXPECT_EQ(Mask(), nullptr);
    ASSERT_NE(screen->ViewAt(2), nullptr);
    EXPECT_TRUE(screen->ViewAt(2)->_guidingCountdown);
    // Outside the tutorial every piece moves again.
    Advance(2);
    // The merge has started the countdown step on cell 2. It has to end first, or its mask would
    // still lie over the board when the shovel is dragged.
    screen->ViewAt(2)->EndCountdownGuide();
    ASSERT_TRUE(Input::DragAt(At(screen->ViewAt(12)->node()), CellPoint(*screen, 11)));
    EXPECT_EQ(Picture()[1], ". . . . 101 . .");
}

// Steps 203 and 206 on two pieces that start cooling one after the other: the first frames the
// piece with its dialog, whose OK brings the hand; the second shows the hand at once. The
// guided tap does what the piece's own tap does, once.
TEST_F(MergeGuideTest, ACoolingPieceIsShownHowToFinishItOnceAndThenOnceMore) {
    // With the merge step already finished, the cooling piece gets the first turn.
    Finish({GuideStep::EquipMerge});
    struct Case {
        GuideStep step;
        int64_t seconds;
        bool dialogFirst;
        bool confirms;  // a piece within its free time: one confirmation
        bool speedsUp;  // one with more left: the speed-up popup
    };
    // With the default free time of 60 seconds, a piece with 45 left is confirmed by the tap,
    // while one with 120 left leads to the speed-up popup. 45 is also above the 30 seconds of the
    // automatic confirmation, so the board does not send the request before the tap.
    const Case cases[] = {
        {GuideStep::EquipCountdown, 45, true, true, false},
        {GuideStep::EquipCountdown2, 120, false, false, true},
    };
    // The guid goes up with each piece, so no case can be mistaken for an earlier one that has the
    // same item.
    int64_t guid = 700000;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        Merge().setMapEquipInfo(0, 3, Cooling(++guid, 3, c.seconds));
        // Sent counts over the whole test, so each case compares with the count at its start.
        const size_t confirmsBefore = Sent(kConfirm);
        QKMergeMainController* screen = QKMergeMainController::createAndPopup();
        WeaponItemController* view = screen->ViewAt(3);
        ASSERT_NE(view, nullptr);
        // The flag is already set while the guide is still waiting to appear; a board closed
        // during the wait does not show the step again.
        EXPECT_TRUE(GuideUtil::IsGuideFinished(c.step));
        Advance(0.3);
        // Input is locked between the opening of the screen and the guide: at 0.3 seconds there is
        // a lock and no mask, at 0.5 the mask is up and the lock is gone.
        EXPECT_TRUE(InputForbidden());
        EXPECT_EQ(Mask(), nullptr);
        Advance(0.2);
        EXPECT_FALSE(InputForbidden());
        ASSERT_NE(Mask(), nullptr);
        if (c.dialogFirst) {
            EXPECT_FALSE(HandShown()) << "the frame has no hand yet";
            EXPECT_EQ(DialogText(), DialogOf(GuideDialogId::EquipCountdown));
            ASSERT_TRUE(TapDialog());
        }
        EXPECT_TRUE(HandShown());
        // The tap lands on the hand over the mask's hole.
        ASSERT_TRUE(Input::TapAt(At(view->node()))) << Input::LastMiss();
        Step(0);
        EXPECT_TRUE(NothingShown());
        EXPECT_EQ(Sent(kConfirm) - confirmsBefore, c.confirms ? 1u : 0u);
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeSpeedUpController>(),
                  c.speedsUp ? 1 : 0);
        // The tap removes the widgets, but the step stays attached to the piece.
        // CountdownGuideRunning therefore does not tell whether anything is on the screen.
        EXPECT_TRUE(view->CountdownGuideRunning()) << "until the piece is done";
        UIManager::Instance().CloseUI<QKMergeSpeedUpController>();
        screen->onClose();
        Advance(1);
        EXPECT_TRUE(NothingShown());
    }
    // Both seen: a third cooling piece is left alone.
    Merge().setMapEquipInfo(0, 4, Cooling(++guid, 3, 45));
    QKMergeMainController* screen = OpenBoard();
    EXPECT_FALSE(screen->ViewAt(4)->CountdownGuideRunning());
    EXPECT_EQ(Mask(), nullptr);
}

TEST_F(MergeGuideTest, ACountdownStepEndsWhenItsPieceIsDoneOrGone) {
    Finish({GuideStep::EquipMerge});
    struct Case {
        const char* name;
        double shownAfter;  // how long the step runs before it ends
        bool finishPiece;   // the server finishes the piece; else the board closes
    };
    // A time of 0.2 seconds falls into the locked wait before the guide appears, and 1 second
    // falls after it, so both closes are covered: one has to cancel the wait and one has to remove
    // the widgets.
    const Case cases[] = {
        {"finished while its dialog shows", 1, true},
        {"board closed before it showed", 0.2, false},
        {"board closed while its dialog shows", 1, false},
    };
    int64_t guid = 710000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unfinish(GuideStep::EquipCountdown);
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        // 20 seconds lie below the automatic limit of 30, so a confirm request goes out without a
        // tap, and the reply below can take its seq from it.
        Merge().setMapEquipInfo(0, 0, Cooling(++guid, 1, 20));  // confirmed by the board itself
        QKMergeMainController* screen = QKMergeMainController::createAndPopup();
        // A Handle can be asked whether its object still exists. After the board closes the view
        // is gone, and a raw pointer could not be checked.
        Handle<WeaponItemController> view(screen->ViewAt(0));
        Advance(c.shownAfter);
        if (c.finishPiece) {
            // The reply repeats the seq of the board's own request and names the cooling piece's
            // guid; the new list holds it as a finished piece, with upgradeTime -1.
            Answer(kConfirm,
                   {{"type", "S2CEquipMergeConfirm"},
                    {"errorCode", 0},
                    {"seq", connector->Last(kConfirm)->body.at("seq")},
                    {"guidList", json::array{guid}},
                    {"newEquipList",
                     json::array{json::object{
                         {"guid", 1}, {"itemId", 1}, {"itemCount", 1}, {"upgradeTime", -1}}}}});
            Advance(1);
            ASSERT_TRUE(view);
            EXPECT_EQ(view->cdStatus, 0);
            EXPECT_FALSE(view->CountdownGuideRunning());
        } else {
            screen->onClose();
            Advance(1);
            EXPECT_FALSE(view);
        }
        EXPECT_TRUE(NothingShown());
        EXPECT_FALSE(InputForbidden());
        // The other cases have already closed the screen, so its pointer must not be used again.
        if (!c.finishPiece)
            continue;
        screen->onClose();
        Advance(1);
    }
}

TEST_F(MergeGuideTest, AfterTheFirstWearTheNewBonusIsShownAndThenTheMergeOfFive) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> pieces;
        bool merge5;
    };
    // Cells 3 to 6 end the first row, and cell 7 starts the second without touching cell 6. The
    // group reaches five only because the dragged piece counts with the drop cell: dropping 7 on 3
    // adds 4, 5 and 6.
    const Case cases[] = {
        {"five identical on cells 3 to 7", {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, true},
        {"one of them different", {{3, 1}, {4, 1}, {5, 101}, {6, 1}, {7, 1}}, false},
        {"cell 7 empty", {{3, 1}, {4, 1}, {5, 1}, {6, 1}}, false},
    };
    // The gun worn in one case stays worn in the next, and the popup opens only for a better one,
    // so the cases offer items 3, 4 and 5 in turn.
    int wornId = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finish({GuideStep::EquipMerge});
        Unfinish(GuideStep::EquipNew);
        Unfinish(GuideStep::EquipMerge5);
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        Place(c.pieces);
        Place({{20, ++wornId}});  // better than the worn gun: the wear popup opens
        QKMergeMainController* screen = OpenBoard();
        WearOffered(wornId);
        ASSERT_TRUE(screen->_guidingNewEquip);
        EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::EquipNew));
        ASSERT_NE(Mask(), nullptr);
        EXPECT_FALSE(HandShown()) << "the frame only shows the bonus";
        EXPECT_EQ(DialogText(), DialogOf(GuideDialogId::EquipNew));
        // The merge of five waits for the tap on the bonus dialog, so its flag is still open here.
        EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::EquipMerge5));

        ASSERT_TRUE(TapDialog());
        EXPECT_FALSE(screen->_guidingNewEquip);
        // The flag is set in all three cases, also where the pieces do not allow the guide; the
        // step gets one chance.
        EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::EquipMerge5));
        EXPECT_EQ(screen->_guidingMerge5, c.merge5);
        EXPECT_EQ(Mask() != nullptr, c.merge5);
        EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::EquipGoBack)) << "not on the same close";
        if (c.merge5) {
            EXPECT_EQ(DialogText(), DialogOf(GuideDialogId::EquipMerge5));
            // Only cell 7 moves, and only onto the guided cells.
            ASSERT_TRUE(Input::DragAt(At(screen->ViewAt(3)->node()), CellPoint(*screen, 8)));
            ASSERT_TRUE(Input::DragAt(At(screen->ViewAt(7)->node()), CellPoint(*screen, 8)));
            // Row 1 still shows the piece on cell 7 and nothing on cell 8, so neither drag was
            // accepted.
            EXPECT_EQ(Picture()[1], "1 . . . . . .");
            ASSERT_TRUE(Input::DragAt(At(screen->ViewAt(7)->node()), CellPoint(*screen, 3)))
                << Input::LastMiss();
            EXPECT_FALSE(screen->_guidingMerge5);
            EXPECT_EQ(connector->Last(kMerge)->body.at("count").as_int64(), 5);
            // Each empty cell takes two characters, so position 6 is cell 3, the drop cell, and
            // the star marks the new piece as cooling.
            EXPECT_EQ(Picture()[0].substr(6, 2), "2*");
        }
        screen->onClose();
        Advance(1);
        EXPECT_TRUE(NothingShown());
    }
}

TEST_F(MergeGuideTest, AfterALaterWearTheHandOnTheCloseButtonLeadsOffTheBoard) {
    // With the bonus step finished, closing the wear popup leads straight to the step on the close
    // button.
    Finish({GuideStep::EquipMerge, GuideStep::EquipNew});
    Place({{20, 3}});
    QKMergeMainController* screen = OpenBoard();
    WearOffered(3);
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::EquipGoBack));
    ASSERT_TRUE(screen->_guidingGoBack);
    EXPECT_EQ(DialogText(), DialogOf(GuideDialogId::EquipGoBack));
    EXPECT_TRUE(HandShown());
    // The guide only points at the button; the board stays open until the tap.
    EXPECT_EQ(closed, 0);
    // The tap lands on the hand over the close button: the board closes once.
    ASSERT_TRUE(Input::TapAt(At(*screen->closeButton.Get()))) << Input::LastMiss();
    Advance(1);
    EXPECT_EQ(UIManager::Instance().InstanceCount<QKMergeMainController>(), 0);
    // The hand and the button lie on the same spot, and one tap may run the callback only once.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(NothingShown());
}

// Whatever step is showing, the board's close or an error notice takes its guide away: nothing
// of it is left over the game or over the notice.
TEST_F(MergeGuideTest, NoGuideOutlivesItsBoardOrHidesAnErrorNotice) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> pieces;
        std::vector<GuideStep> finished;
        bool wear;
        bool error;  // a refused merge instead of closing
    };
    const std::vector<GuideStep> all(std::begin(kBoardSteps), std::end(kBoardSteps));
    // Leaves a single step open, so each case knows which guide will show.
    auto allBut = [&all](GuideStep open) {
        std::vector<GuideStep> steps;
        for (GuideStep s : all)
            if (s != open)
                steps.push_back(s);
        return steps;
    };
    // The last case offers item 4 instead of 3, because gun 3 has been worn since the case before
    // it and would no longer open the popup.
    const Case cases[] = {
        {"merge of three, closed",
         {{0, 1}, {1, 1}, {2, 1}},
         allBut(GuideStep::EquipMerge),
         false,
         false},
        {"merge of three, error",
         {{0, 1}, {1, 1}, {2, 1}},
         allBut(GuideStep::EquipMerge),
         false,
         true},
        {"new bonus, closed", {{20, 3}}, allBut(GuideStep::EquipNew), true, false},
        {"way back, error", {{20, 4}}, allBut(GuideStep::EquipGoBack), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have finished steps that this one needs open, so all are reset before its
        // own list is applied.
        for (GuideStep s : all)
            Unfinish(s);
        for (GuideStep s : c.finished)
            GuideUtil::SetGuideFinished(s);
        Merge().handleErrorMsg(std::vector<EquipInfo>{}, 0);
        Place(c.pieces);
        QKMergeMainController* screen = OpenBoard();
        if (c.wear)
            WearOffered(c.pieces.front().second);
        ASSERT_TRUE(screen->GuideRunning());
        ASSERT_NE(Mask(), nullptr);
        if (c.error) {
            // The event is raised directly, without a refused request. The parameter lives on the
            // stack, and the guide must be gone as soon as TriggerEvent returns, before the notice
            // is looked up.
            mergeErrorParam error;
            error.errorCode = 701;
            EventManager::Instance().TriggerEvent(EventManager::Keys::MergeError, &error);
            EXPECT_TRUE(NothingShown());
            NoticeController* notice = UIManager::Instance().FindUI<NoticeController>(true);
            ASSERT_NE(notice, nullptr);
            notice->onClickYes();
            Advance(1);
            // Dismissing the notice must not bring the guide back. The board itself is still open
            // and is closed below, as in the other cases.
            EXPECT_FALSE(screen->GuideRunning());
        }
        screen->onClose();
        Advance(1);
        EXPECT_TRUE(NothingShown());
        EXPECT_FALSE(InputForbidden());
    }
}

}  // namespace
}  // namespace tolvaro
