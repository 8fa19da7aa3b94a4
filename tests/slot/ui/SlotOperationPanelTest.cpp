/*
 * Drives the slot screen's operation panel and the widgets around it: the spin counter, the reward
 * and shield labels, the bet panel with its badge, the raid target and two tips. Tests of a single
 * animation build a lone panel through Standalone, while the others call Start, which relies on
 * the guest login made in SetUp and builds a whole slot. Time is moved on by Advance and Step, so
 * the checks on either side of such a call pin down when an animation ends.
 */
#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "slot/SlotManager.h"
#include "slot/SlotTestSupport.h"
#include "slot/ui/HSlotOperationController.h"
#include "slot/ui/QKBetChangeController.h"
#include "slot/ui/QKBetTipsController.h"
#include "slot/ui/QKSuperBetShowController.h"
#include "slot/ui/SlotCoinKingController.h"
#include "support/LoginChecks.h"
#include "support/NetTestSupport.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::MakeProfile;
using testing::MakeSlot;

class SlotOperationPanelTest : public testing::NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        LoginGuest();
    }
    void TearDown() override {
        testing::ReleaseSlotServices();
        NetTest::TearDown();
    }
    // The profile, with 40 spins, goes in before the slot is built. manager is null until this has
    // run, so Panel and King may only be used after it.
    void Start(int islandId = 3) {
        HProfileManager::Instance().SetProfile(MakeProfile(40, 0, islandId), 0);
        manager = &MakeSlot(islandId);
        testing::EndLoginChecks(&network.Last());
        Step(1.0 / 60);
    }
    static HProfileManager& PM() { return HProfileManager::Instance(); }
    HSlotOperationController& Panel() const { return *manager->slotController(); }
    SlotCoinKingController& King() const { return *manager->coinKingController(); }
    // The panel hangs under a holder node of its own, so removing it without a trace means
    // destroying the parent, not just the panel.
    static HSlotOperationController& Standalone() {
        return HSlotOperationController::Create(Node::Create("Holder"));
    }

    SlotManager* manager = nullptr;
};

// The count runs at max / 2 spins a second and ends at the maximum. From 10 to 30 of 50 takes 20 /
// 50 of two seconds, 0.8 s, and shows 20 halfway; from 40 to 70 only the 10 up to 50 are counted,
// in 0.4 s.
TEST_F(SlotOperationPanelTest, TheCounterCountsUpAtTwoSecondsAFullBar) {
    struct Case {
        int32_t from, spins, max;
        bool anim;
        double seconds;    // until the given text shows
        int32_t midValue;  // drawn halfway through (-1: no count)
        float endFill;
    };
    const Case cases[] = {
        {10, 30, 50, true, 0.8, 20, 0.6f},
        // Past the maximum the count stops there, then the given text shows.
        {40, 70, 50, true, 0.4, 45, 1.0f},
        {10, 30, 50, false, 0, -1, 0.6f},
        // Already full, or losing spins: no count.
        {50, 60, 50, true, 0, -1, 1.0f},
        {30, 10, 50, true, 0, -1, 0.2f},
        // A table without a maximum divides by nothing.
        {0, 5, 0, true, 0, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.spins) + "/" +
                     std::to_string(c.max));
        HSlotOperationController& panel = Standalone();
        // lastSpin is where the count starts. RefreshSpinLabel moves it to the new amount at once,
        // while the drawn number is still catching up.
        panel.lastSpin = c.from;
        panel.RefreshSpinLabel("TEXT", c.spins, c.max, c.anim);
        EXPECT_EQ(panel.lastSpin, c.spins);
        if (c.midValue >= 0) {
            Advance(c.seconds / 2);
            EXPECT_EQ(panel.m_spinsLabel->text,
                      std::to_string(c.midValue) + "/" + std::to_string(c.max));
            // Stops 0.02 s short of the end, where a number must still show, then goes 0.02 s past
            // it, which holds the end of the count to a window of 0.04 s.
            Advance(c.seconds / 2 - 0.02);
            EXPECT_NE(panel.m_spinsLabel->text, "TEXT");
            Advance(0.04);
        }
        EXPECT_EQ(panel.m_spinsLabel->text, "TEXT");
        // The fill is spins / max, held at 1: 30 / 50 gives 0.6, 70 / 50 gives 1, and a maximum of
        // 0 gives a full bar.
        EXPECT_FLOAT_EQ(panel.spinProgress->fillAmount, c.endFill);
        Node::Destroy(*panel.node().parent());
        Step(0);
    }
}

TEST_F(SlotOperationPanelTest, ShieldsOverTheCapacityPopUpAsSpinsThenTheCounterRefreshes) {
    HSlotOperationController& panel = Standalone();
    int refreshed = 0;
    panel.shieldToSpinAnim(3, [&refreshed] { ++refreshed; });
    EXPECT_TRUE(panel.shieldToSpinLabel->node().activeSelf());
    EXPECT_EQ(panel.shieldToSpinLabel->text, "+3");
    // The callback has to come between 1.3 and 1.5 s after the start, and the label is hidden by
    // then.
    Advance(1.3);
    EXPECT_EQ(refreshed, 0);
    Advance(0.2);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(panel.shieldToSpinLabel->node().activeSelf());

    panel.spinRewardAnim(12);
    EXPECT_EQ(panel.rewardSpinLabel->text, "+12");
    EXPECT_EQ(panel.commonHolder->GetComponent<Animator>()->playing(), "spinMoveTip");
}

// Spins of a reward shown to the player move in on the slot's spin text; spins credited in a
// batch only count.
TEST_F(SlotOperationPanelTest, APresentedSpinRewardMovesTheSpinText) {
    Start();
    Item spins;
    spins.itemType = ItemType::Spins;
    spins.itemCount = 25;
    PM().addRewardItems(std::vector<Item>{spins}, "test");
    EXPECT_NE(Panel().rewardSpinLabel->text, "+25");
    PM().addOneRewardItem(spins, "test");
    // Both calls credit the spins, 40 + 25 + 25 = 90, but only the second one, for a single item,
    // writes the label.
    EXPECT_EQ(PM().Spins(), 90);
    EXPECT_EQ(Panel().rewardSpinLabel->text, "+25");
    EXPECT_EQ(Panel().commonHolder->GetComponent<Animator>()->playing(), "spinMoveTip");
}

TEST_F(SlotOperationPanelTest, ABetAboveOneShowsTheBetPanelAndTheBadgeAfterIt) {
    Start();
    PM().ForTests().spinThreshold = 0;
    PM().setBetSection(std::vector<int32_t>{0, 10, 1000}, HProfileManager::Ladders{{1}, {1, 3}},
                       HProfileManager::Ladders{}, 2);
    // The profile's 40 spins lie between 10 and 1000, which selects the second ladder {1, 3}. From
    // index 0 one tap gives 3, and the next change wraps round to 1.
    PM().ForTests().betIndex = 0;
    ASSERT_TRUE(Input::Tap(*Panel().m_betButton->node().parent()->Find("BetButton")))
        << Input::LastMiss();
    EXPECT_EQ(PM().Bet(), 3);
    auto* change = UIManager::Instance().FindUI<QKBetChangeController>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->betLabel->text, LocaleManager::LFormat("common_all_wins", 3));
    // The badge is held back for as long as the bet panel is open.
    EXPECT_FALSE(King().betImage->activeSelf());
    Advance(1.5);  // the panel's own animation closes it
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKBetChangeController>());
    EXPECT_TRUE(King().betImage->activeSelf());
    EXPECT_EQ(King().betText->text, LocaleManager::LFormat("common_winx", 3));
    // Showing the badge moves the name text by diffY away from nameBetY; the check at bet 1 below
    // makes sure that the coin text is back at its own base height.
    EXPECT_NEAR(King().nameText->node().transform().position.y,
                SlotCoinKingController::nameBetY + SlotCoinKingController::diffY, 1e-4);

    // Back to 1: no panel, no badge, the texts back in place.
    manager->OnClickBet();
    EXPECT_EQ(PM().Bet(), 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKBetChangeController>());
    EXPECT_FALSE(King().betImage->activeSelf());
    EXPECT_FLOAT_EQ(King().coinText->node().transform().position.y,
                    SlotCoinKingController::coinBetY);
}

TEST_F(SlotOperationPanelTest, TheCoinKingShowsTheRaidTargetAndKeepsItWithoutOne) {
    Start();
    TargetInfo target;
    HPlayer player;
    player.name = "Rich Neighbour";
    target.target = player;
    target.raidCoins = 1234567;
    // With false the texts change inside the call, so they can be read without advancing time.
    King().Refresh(target, false);
    EXPECT_EQ(King().nameText->text, "Rich Neighbour");
    EXPECT_EQ(King().coinText->text, "1,234,567");
    // With no target the old texts stay, and the scale must end at 1 although an animation was
    // asked for.
    King().Refresh(std::nullopt, true);
    Advance(1.0);
    EXPECT_EQ(King().nameText->text, "Rich Neighbour");
    EXPECT_FLOAT_EQ(King().node().transform().scale.x, 1);

    target.raidCoins = 10;
    King().Refresh(target, true);
    // The texts are swapped while the widget is shrunk to almost nothing: at 0.15 s the old amount
    // still shows, at 0.35 s the new one is in place at a scale below 0.01, and by 1.05 s the
    // widget is back at full size.
    Advance(0.15);
    EXPECT_EQ(King().coinText->text, "1,234,567");  // shrinking first
    Advance(0.2);
    EXPECT_EQ(King().coinText->text, "10");
    EXPECT_LT(King().node().transform().scale.x, 0.01f);
    Advance(0.7);
    EXPECT_FLOAT_EQ(King().node().transform().scale.x, 1);
}

TEST_F(SlotOperationPanelTest, TheSuperBetTipPopsOverTheBadgeAndGoesAway) {
    Start();
    QKSuperBetShowController* tip = QKSuperBetShowController::createAndPopup({1, 2, 0});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->contentLabel->text, LocaleManager::LFormat("betmulti_max", PM().getMaxBet()));
    EXPECT_EQ(tip->node().parent(), Panel().commonHolder.Get());
    EXPECT_NEAR(WorldPosition(tip->node()).y, 2.1f, 1e-4);
    Advance(0.3);
    EXPECT_NEAR(tip->node().transform().scale.x, 1, 1e-4);
    // Together with the 0.3 s above this makes 2.0 s, when the tip must still exist; 0.1 s later
    // it must be gone.
    Advance(1.5 + 0.2);
    EXPECT_NE(SceneLoader::FindComponent<QKSuperBetShowController>(), nullptr);
    Advance(0.1);
    EXPECT_EQ(SceneLoader::FindComponent<QKSuperBetShowController>(), nullptr);
}

TEST_F(SlotOperationPanelTest, TheBetTipMarksTheNextSpinAndHandsOnOnce) {
    int handedOn = 0;
    // The flag is cleared first because creating the tip sets it, before the player has answered
    // anything.
    UIGuider::Instance().guideMoreBetOver = false;
    QKBetTipsController* tip = QKBetTipsController::createAndPopup([&handedOn] { ++handedOn; });
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(UIGuider::Instance().guideMoreBetOver);
    ASSERT_TRUE(Input::Tap(*tip->node().Find("OkButton"))) << Input::LastMiss();
    Advance(1.0);
    EXPECT_EQ(handedOn, 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKBetTipsController>());
}

}  // namespace
}  // namespace tolvaro
