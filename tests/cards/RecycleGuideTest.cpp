/*
 * Checks when the one-time recycle guide appears over the album's entrance, and what ends it. A
 * table of cases opens the album either as the popup or as the entered panel and compares the
 * circle on screen with the finished mark of the tutorial step. A second test taps through the
 * circle and then enters the panel again. The recycling switch and the tutorial list are set
 * before the album opens, and one case's album, guide and stored mark are cleared before the next
 * begins.
 */
#include <gtest/gtest.h>

#include "cards/CardPanelController.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardPackPopupController.h"
#include "cards/RecycleGuideFixture.h"
#include "core/LocalStorage.h"
#include "engine/ui/Widgets.h"
#include "support/TestIsolation.h"
#include "ui/GuideMask.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"

namespace tolvaro {
namespace {

// The one-time guide to the album's recycle entrance (tutorial step 502).
using RecycleGuideTest = testing::RecycleGuideFixture;

// The panel guides only after the unlock step, while the popup guides without it. A waiting wild
// card or recycling switched off keeps the panel's guide away, and the step then stays unfinished
// for a later entry.
TEST_F(RecycleGuideTest, TheGuideShowsOnceWhereThePlayerCanSeeAndUseTheEntrance) {
    struct Case {
        const char* name;
        bool popup;
        bool recycling;
        bool unlockSeen;
        bool wildCard;
        bool guided;
    };
    const Case cases[] = {
        {"panel after the unlock step", false, true, true, false, true},
        {"panel before the unlock step", false, true, false, false, false},
        {"popup before the unlock step", true, true, false, false, true},
        {"panel while a wild card waits", false, true, true, true, false},
        {"panel with recycling switched off", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSwitch(c.recycling);
        Tutorial(c.unlockSeen);
        if (c.wildCard) {
            Item wild(ItemType::WildCard, 1, 1);
            wild.guid = 9;
            // In milliseconds, 1000 seconds past the fixture's server time of 1'000'000, so the
            // card counts as unexpired.
            wild.expiredTime = 2'000'000;
            Cards().addWildCard(wild);
        }
        CardAlbumBase* album = nullptr;
        if (c.popup)
            album = QKCardPackPopupController::createAndPopup();
        else
            album = EnterPanel();
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(Circle() != nullptr, c.guided);
        EXPECT_EQ(GuideUtil::IsGuideFinished(GuideStep::CardForChestEntrance), c.guided)
            << "the step is spent only by a guide the player saw";
        if (c.wildCard)
            Cards().removeWildCard(9);
        UIGuider::Instance().Hide();
        UIManager::DestroySelf();
        if (_panels)
            Node::Destroy(*_panels);
        Step(0);
        // The guided cases leave the step finished; without this reset the cases after them could
        // not be guided.
        LocalStorage::SetBool(GuideKey(GuideStep::CardForChestEntrance), false,
                              LocalStorage::Scope::Player);
    }
}

TEST_F(RecycleGuideTest, OnlyATapInsideTheCircleEndsTheGuideAndOpensTheChestList) {
    WriteSwitch(true);
    Tutorial(true);
    CardAlbumBase* album = EnterPanel();
    ASSERT_NE(album, nullptr);
    GuideMaskBase* circle = Circle();
    ASSERT_NE(circle, nullptr);
    circle->OnPointerClick({-10000, -10000});  // elsewhere: the guide stays
    EXPECT_NE(Circle(), nullptr);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    // The tap is aimed at the entrance itself, which also proves that the circle lies over it.
    const Vector3 at = WorldPosition(*album->cardForChestNode);
    circle->OnPointerClick({at.x, at.y});
    EXPECT_EQ(Circle(), nullptr);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardForChestBuyController>());
    // The next entry leaves the entrance alone.
    UIManager::Instance().FindUI<QKCardForChestBuyController>()->Close();
    Advance(1);
    Node::Destroy(*_panels);
    Step(0);
    // The tutorial list is not set again here, so the step finished by the first showing is what
    // keeps the circle away.
    ASSERT_NE(EnterPanel(), nullptr);
    EXPECT_EQ(Circle(), nullptr);
}

}  // namespace
}  // namespace tolvaro
