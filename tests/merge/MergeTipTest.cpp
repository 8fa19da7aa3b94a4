/*
 * Drives the merge board's level tip and rules popup through real screens and checks what they
 * show. Each screen test sets the worn pieces and the tab in the profile and manager, opens the
 * board, then opens a popup from it by a tap or a direct call. The fixture looks the tip up afresh
 * through UIManager each time, so a null result is how the tests see that it has closed. Time
 * moves only through the explicit Advance and Step calls, which matters because the tip ignores
 * closing taps at first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Input.h"
#include "merge/MergeScreenTestSupport.h"
#include "merge/QKMergeInfoController.h"
#include "merge/QKMergeMainController.h"
#include "merge/QKMergeTipController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// The board's level tip and rules popup, opened from the board's buttons over the equipment
// table of the merge tests (guns 1 to 10 and shovels 101 to 110, property 5 per level and
// one star per level).
class MergeTipTest : public testing::MergeScreenTestBase {
  protected:
    // The board with this gun and shovel worn, on this tab.
    QKMergeMainController* OpenBoard(int32_t gun, int32_t shovel, int tab) {
        // The worn pieces and the tab go in before the popup is created, since the tests read the
        // header and open the tip without refreshing the board afterwards.
        HProfileManager::Instance().SetAttackWeapon(gun);
        HProfileManager::Instance().SetRaidWeapon(shovel);
        Merge().weaponTab = tab;
        QKMergeMainController* screen = QKMergeMainController::createAndPopup();
        Advance(0.5);
        return screen;
    }
    static UIManager& ui() { return UIManager::Instance(); }
    static QKMergeTipController* Tip() { return ui().FindUI<QKMergeTipController>(); }
    // False means the button was not found or the tap did not land on it; callers print
    // Input::LastMiss() to tell why.
    static bool TapTipButton(QKMergeMainController& screen) {
        Node* button = screen.node().Find("TipButton");
        return button && Input::Tap(*button);
    }
    // A tap on empty screen, which closes the tip once it may close.
    static bool TapAnywhere() {
        // False when no tip is open. True says only that the tap landed, not that the tip closed:
        // a tap made too early also returns true.
        QKMergeTipController* tip = Tip();
        Node* close = tip ? tip->node().Find("closeButton") : nullptr;
        return close && Input::Tap(*close);
    }
    // Sprites of the visible marks in the order of the tip's mark list; empty handles and inactive
    // nodes are skipped, so unused marks do not count.
    static std::vector<std::string> MarkSprites(const QKMergeTipController& tip) {
        std::vector<std::string> shown;
        for (const Handle<Image>& mark : tip.marks)
            if (mark && mark->node().activeSelf())
                shown.push_back(mark->sprite);
        return shown;
    }
};

TEST_F(MergeTipTest, TheTipAndTheHeaderDescribeTheWornPieceOfTheTab) {
    struct Case {
        const char* name;
        int32_t gun, shovel;
        int tab;
        std::string title, skill, upgrade, next;
        // The board's own short label, checked before the tip opens; the other texts belong to the
        // tip.
        std::string headerNext;
    };
    // The numbers follow from the equipment table: gun 5 has property 5 * 5 = 25, and its upgrade,
    // gun 6, has 30 and 6 stars. Shovel 103 is level 3, so 15 now, then 20 and 4 stars. Pieces 10
    // and 110 have no "upgradeId", which gives the highest-level text in both places.
    const Case cases[] = {
        {"a middle gun", 5, 101, 0, "Cannon", "Level 5: attacks win 25% more coins",
         "Merge three identical cannons into a cannon of the next level",
         "Next level: attacks win 30% more coins, and you get 6 stars",
         "Next level <color=#23FF52>+30%  +6</color>"},
        {"a middle shovel", 1, 103, 1, "Shovel", "Level 3: raids find 15% more coins",
         "Merge three identical shovels into a shovel of the next level",
         "Next level: raids find 20% more coins, and you get 4 stars",
         "Next level <color=#23FF52>+20%  +4</color>"},
        {"the top gun", 10, 101, 0, "Cannon", "Level 10: attacks win 50% more coins",
         "Merge three identical cannons into a cannon of the next level", "Highest level reached",
         "Highest level reached"},
        {"the top shovel", 1, 110, 1, "Shovel", "Level 10: raids find 50% more coins",
         "Merge three identical shovels into a shovel of the next level", "Highest level reached",
         "Highest level reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QKMergeMainController* screen = OpenBoard(c.gun, c.shovel, c.tab);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->nextLabel->text, c.headerNext);
        ASSERT_TRUE(TapTipButton(*screen)) << Input::LastMiss();
        QKMergeTipController* tip = Tip();
        ASSERT_NE(tip, nullptr);
        // The tip must follow the tab: both a gun and a shovel are worn in every case, and only
        // the one of the open tab may be described.
        EXPECT_EQ(tip->weaponId, c.tab == 0 ? c.gun : c.shovel);
        EXPECT_EQ(tip->titleText->text, c.title);
        EXPECT_EQ(tip->skillText->text, c.skill);
        EXPECT_EQ(tip->upgradeText->text, c.upgrade);
        EXPECT_EQ(tip->nextLevelText->text, c.next);
        // It hangs 0.28 world units (28 canvas units) below the button.
        const Vector3 button = WorldPosition(*screen->node().Find("TipButton"));
        const Vector3 at = WorldPosition(tip->node());
        EXPECT_FLOAT_EQ(at.x, button.x);
        EXPECT_FLOAT_EQ(at.y, button.y - 28);
        // Longer than the half second during which the tip does not close on a tap.
        Advance(0.6);
        ASSERT_TRUE(TapAnywhere()) << Input::LastMiss();
        Step(0);
        EXPECT_EQ(Tip(), nullptr);
        // The board is closed and given time to go, so the next case opens one for its own pieces
        // and tab.
        screen->onClose();
        Advance(1);
    }
}

TEST_F(MergeTipTest, TheMarksShowTheLineUpToTheWornPieceTenAtMost) {
    struct Case {
        int32_t weaponId, level;
        std::vector<int32_t> ids;
    };
    // The list ends at the worn id and holds as many ids as the level, ten at most. For 12 at
    // level 12 that is 12 - 10 + 1 = 3 up to 12. For 102 at level 5 the count would start at 98,
    // so it is cut to 101, the first shovel.
    const Case cases[] = {
        {1, 1, {1}},
        {103, 3, {101, 102, 103}},
        {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, 12, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // A level that runs past the line's first id stays within the line.
        {102, 5, {101, 102}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QKMergeTipController::MarkIds(c.weaponId, c.level), c.ids) << c.weaponId;

    // The tip of the worn piece shows them, the others hidden.
    const std::pair<int32_t, std::vector<std::string>> worn[] = {
        {1, {"icon_gun_1"}},
        {103, {"icon_shovel_1", "icon_shovel_2", "icon_shovel_3"}},
        {10,
         {"icon_gun_1", "icon_gun_2", "icon_gun_3", "icon_gun_4", "icon_gun_5", "icon_gun_6",
          "icon_gun_7", "icon_gun_8", "icon_gun_9", "icon_gun_10"}},
    };
    for (const auto& [id, sprites] : worn) {
        SCOPED_TRACE(id);
        // Ids up to 100 are guns here. The slot not under test gets its level 1 piece, and the tab
        // is chosen to match the tested one.
        const bool gun = id <= 100;
        QKMergeMainController* screen = OpenBoard(gun ? id : 1, gun ? 101 : id, gun ? 0 : 1);
        screen->onClickTip();
        ASSERT_NE(Tip(), nullptr);
        EXPECT_EQ(MarkSprites(*Tip()), sprites);
        // Closing directly rather than by a tap needs no wait for the half second.
        Tip()->Close();
        screen->onClose();
        Advance(1);
    }
}

TEST_F(MergeTipTest, TheTipOpensOnceAndClosesOnATapOnlyAfterHalfASecond) {
    QKMergeMainController* screen = OpenBoard(4, 101, 0);
    ASSERT_TRUE(TapTipButton(*screen)) << Input::LastMiss();
    ASSERT_NE(Tip(), nullptr);
    // While it is open, neither the button (under the tip's tap catcher) nor a second call
    // opens another.
    TapTipButton(*screen);
    screen->onClickTip();
    Step(0);
    EXPECT_EQ(ui().InstanceCount<QKMergeTipController>(), 1);

    // The two waits straddle the limit: the first tap comes at 0.4 s and must land without closing
    // the tip, the second at about 0.6 s and must close it.
    Advance(0.4);
    ASSERT_TRUE(TapAnywhere()) << Input::LastMiss();
    Step(0);
    EXPECT_NE(Tip(), nullptr) << "closed before half a second";
    Advance(0.2);
    ASSERT_TRUE(TapAnywhere()) << Input::LastMiss();
    Step(0);
    EXPECT_EQ(Tip(), nullptr);

    // Closed, it opens again.
    ASSERT_TRUE(TapTipButton(*screen)) << Input::LastMiss();
    // A count of one also shows that the closed tip is no longer counted beside the new one.
    EXPECT_EQ(ui().InstanceCount<QKMergeTipController>(), 1);
}

TEST_F(MergeTipTest, TheRulesPopupOpensFromTheBoardAndCloses) {
    QKMergeMainController* screen = OpenBoard(1, 101, 0);
    Node* info = screen->node().Find("InfoButton");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Input::Tap(*info)) << Input::LastMiss();
    Advance(0.5);
    QKMergeInfoController* rules = ui().FindUI<QKMergeInfoController>();
    ASSERT_NE(rules, nullptr);
    // Its texts come from the template's keys, each shipped in the text table.
    for (const char* path :
         {"Title", "Section1/Title", "Section1/Desc", "Section2/Desc", "Section3/Desc", "Footer"}) {
        // A path with a slash names a child under its section, so this also pins the template's
        // node names.
        Node* label = rules->node().Find(path);
        ASSERT_NE(label, nullptr) << path;
        const std::string& text = label->GetComponent<Text>()->text;
        EXPECT_FALSE(text.empty()) << path;
        // A placeholder for a missing text would pass the emptiness check, so the words "not
        // found" are ruled out as well.
        EXPECT_EQ(text.find("not found"), std::string::npos) << path << ": " << text;
    }
    ASSERT_TRUE(Input::Tap(*rules->node().Find("CloseButton"))) << Input::LastMiss();
    Advance(0.5);
    EXPECT_FALSE(ui().ExistsUI<QKMergeInfoController>());
    // The board under the popup must still be the same instance, neither closed with it nor opened
    // anew.
    EXPECT_EQ(ui().FindUI<QKMergeMainController>(), screen);
}

}  // namespace
}  // namespace tolvaro
