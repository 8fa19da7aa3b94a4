/*
 * Plays the stage screen round by round: the cups shuffle while the result is fetched, a tap
 * reveals it, and a prize goes to the bank or the clown opens the revive. OpenScreen prepares the
 * bundle, the guide's mark and the run before the screen is made, since the screen reads them as
 * it opens. From there the tests alternate between Advance, which plays the animations, and Reply,
 * which answers the waiting request. The number of requests sent is checked throughout, because a
 * round asks for its result without a tap and a refusal must not make it ask endlessly.
 */
#include "voyage/VoyageUIController.h"

#include <gtest/gtest.h>

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/ui/Widgets.h"
#include "ui/GuideDialogController.h"
#include "ui/GuideMaskController.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "voyage/VoyageConfirmController.h"
#include "voyage/VoyageDiceItemController.h"
#include "voyage/VoyageInfoController.h"
#include "voyage/VoyageRewardItemController.h"
#include "voyage/VoyageTestSupport.h"
#include "voyage/VoyageTreasureReviveController.h"

namespace tolvaro {
namespace {

using testing::kOpenRoute;
using testing::kQuitRoute;
using testing::kReviveRoute;

// The placeholder takes the stage the run moves on to. An item type of -1 stands for the clown, as
// in the reply that opens the revive further down.
constexpr const char* kReward = R"({"type":"S2COpenDiceCup","errorCode":0,"stage":%d,
    "item":{"itemType":0,"itemCount":100},"bestRewardIndex":0,
    "items":[{"itemType":2,"itemCount":5},{"itemType":0,"itemCount":70},
             {"itemType":-1,"itemCount":0},{"itemType":9,"itemCount":1,"itemId":2}]})";

// The stage screen over the shipped template, the first visit's guide already seen.
class VoyageScreenTest : public testing::VoyageTest {
  protected:
    // A lastItemIndex of 0 or more makes a run that ended on the clown, which the screen restores
    // with the revive open. The default of -1 starts an ordinary round. The guide is marked as
    // seen first, because it would hold back that round.
    VoyageUIController* OpenScreen(int32_t stage, int32_t lastItemIndex = -1) {
        testing::WriteShippedEventBundle("voyage_treasure");
        GuideUtil::SetGuideFinished(GuideStep::VoyageStart);
        Voyage(stage, lastItemIndex);
        return VoyageUIController::createAndPop();
    }
    // The first round's cups have closed, lifted and shown the table.
    static constexpr double kFirstRound = 0.4 + 1.0 + 1.6 + 0.1;
    // A following round: close, down, the ship's move, up, show.
    static constexpr double kNextRound = 0.5 + 0.4 + 0.4 + 1.0 + 0.4 + 1.6 + 0.2;
    // The buffer has ample room for the filled-in reply. A longer text would be cut off at its end
    // and no longer be valid JSON.
    bool ReplyOpen(int32_t nextStage) {
        char body[600];
        std::snprintf(body, sizeof body, kReward, nextStage);
        return Reply(kOpenRoute, body);
    }
    static VoyageTreasureReviveController* Revive() {
        return UIManager::Instance().FindUI<VoyageTreasureReviveController>();
    }
};

TEST_F(VoyageScreenTest, TheMapOfTenStagesHasThreeSections) {
    VoyageUIController* screen = OpenScreen(0);
    ASSERT_NE(screen, nullptr);
    VoyageMapController& map = screen->mapController();
    ASSERT_EQ(map.sectionCount(), 3u);
    VoyageMapItem* last = map.section(2);
    // A point's number is section * 4 + index + 1, so the last section holds 9 to 12. With ten
    // stages the points 11 and 12 are hidden.
    EXPECT_FALSE(last->stagePoint(2)->activeSelf()) << "point 11";
    EXPECT_FALSE(last->stagePoint(3)->activeSelf()) << "point 12";
    EXPECT_TRUE(last->stagePoint(1)->activeSelf()) << "point 10";
    // The line belongs to the point it starts from and leads to the next one. Point 10 is shown
    // without it, while point 9 keeps its own.
    EXPECT_FALSE(last->stagePoint(1)->Find("Line")->activeSelf()) << "no line after the last";
    EXPECT_TRUE(last->stagePoint(0)->Find("Line")->activeSelf());
    // Index 3 of the first section is point 4, a safe stage with a sprite of its own.
    EXPECT_EQ(map.section(0)->stagePoint(3)->GetComponent<Image>()->sprite, "voyage_point_safe");
    EXPECT_EQ(map.getCurrentShowStage(), 0);
    EXPECT_FALSE(screen->quitEnabled()) << "nothing to keep on the first stage";
}

TEST_F(VoyageScreenTest, ARoundShufflesWhileTheResultComesAndTheTappedCupRevealsIt) {
    VoyageUIController* screen = OpenScreen(0);
    ASSERT_NE(screen, nullptr);
    // The first round takes 0.4 + 1.0 + 1.6 + 0.1 = 3.1 seconds, and by then the result has been
    // asked for without any tap.
    Advance(kFirstRound);
    ASSERT_EQ(Sent(kOpenRoute), 1u);
    EXPECT_TRUE(screen->shuffling());
    EXPECT_EQ(screen->shuffleAnimName(), "dice_rotation_1");
    screen->cup(1)->onClick();
    EXPECT_FALSE(screen->clickFlag) << "no tap during the shuffle";
    Advance(3);
    EXPECT_TRUE(screen->shuffling()) << "the shuffle repeats until the reply";
    ASSERT_TRUE(ReplyOpen(1));
    // The shuffle does not break off when the reply comes; the turn in progress is given time to
    // end before the cups can be tapped.
    Advance(1.1);
    EXPECT_FALSE(screen->shuffling());
    ASSERT_TRUE(screen->clickFlag);
    EXPECT_TRUE(screen->cup(1)->cupVisible());

    screen->cup(1)->onClick();
    screen->cup(2)->onClick();  // a second tap during the opening does nothing
    EXPECT_FALSE(screen->clickFlag);
    // The tapped cup is stored for the player under the event's id, so that an ended run can be
    // shown again with the right cup open. It must still be 1 here: the second tap on cup 2 may
    // not overwrite it.
    EXPECT_EQ(LocalStorage::GetInt("VoyageOpenViewIndex_9104", -1, LocalStorage::Scope::Player), 1);
    Advance(1.8);
    ASSERT_EQ(screen->rewardBoardController().cellCount(), 1u);
    EXPECT_EQ(screen->rewardBoardController().getOwnedItems().at(0).itemCount, 100);

    // The next round sails the ship on and fetches stage 1.
    Advance(kNextRound);
    // No tap starts this round. It follows the reveal by itself, moves the map to stage 1 and
    // sends the second request; with a prize in the bank the quit is now allowed.
    EXPECT_EQ(screen->mapController().getCurrentShowStage(), 1);
    EXPECT_EQ(Sent(kOpenRoute), 2u);
    EXPECT_TRUE(screen->quitEnabled());
}

TEST_F(VoyageScreenTest, TheClownOpensTheReviveAndPlayingOnMakesTheCupsTappable) {
    VoyageUIController* screen = OpenScreen(2);
    ASSERT_NE(screen, nullptr);
    Advance(kFirstRound);
    // The clown's reply leaves the run on stage 2 and names the price of the revive.
    ASSERT_TRUE(Reply(kOpenRoute, R"({"type":"S2COpenDiceCup","errorCode":0,"stage":2,
        "item":{"itemType":-1,"itemCount":0},"reviveCoins":400})"));
    Advance(1.1);
    screen->cup(3)->onClick();
    Advance(1.3);
    EXPECT_TRUE(screen->cup(3)->clownVisible());
    VoyageTreasureReviveController* revive = Revive();
    ASSERT_NE(revive, nullptr);
    // The second tap comes while the first request is unanswered and must not send or pay for
    // another.
    revive->onPlayOn();
    revive->onPlayOn();
    EXPECT_EQ(Sent(kReviveRoute), 1u);
    // The reply carries the player's new total, 1,000 - 400 = 600, together with the prize that
    // takes the clown's place.
    ASSERT_TRUE(Reply(kReviveRoute, R"({"type":"S2CReviveVoyage","errorCode":0,"stage":3,
        "coins":600,"item":{"itemType":0,"itemCount":80},"items":[]})"));
    Advance(1);
    EXPECT_EQ(Revive(), nullptr);
    EXPECT_EQ(HProfileManager::Instance().Coins(), 600);
    EXPECT_FALSE(screen->cup(3)->clownVisible()) << "the revive hides the clown";
    EXPECT_TRUE(screen->clickFlag) << "the revive's result waits for a tap";
}

TEST_F(VoyageScreenTest, ARefusedOpenIsToldAndTheStageFetchedAgainInsteadOfAnOldResult) {
    VoyageUIController* screen = OpenScreen(1);
    ASSERT_NE(screen, nullptr);
    Advance(kFirstRound);
    ASSERT_TRUE(Reply(kOpenRoute, R"({"type":"S2COpenDiceCup","errorCode":8})"));
    Advance(1.1);
    // The refused request left no result for this stage. The tap must not fall back on an earlier
    // one, so the cup stays closed and nothing goes to the bank.
    screen->cup(0)->onClick();
    EXPECT_FALSE(screen->cup(0)->openStatus());
    EXPECT_EQ(screen->rewardBoardController().cellCount(), 0u);
    EXPECT_EQ(Sent("logic.activityHandler.queryActivityInfo"), 1u);
    ASSERT_NE(Notice(), nullptr);
    Notice()->onClickYes();
    // The stage starts over with the whole first round, hence its length plus a margin.
    Advance(kFirstRound + 0.5);
    EXPECT_EQ(Sent(kOpenRoute), 2u) << "the stage is played again";
}

TEST_F(VoyageScreenTest, AnEndedRunIsRestoredWithTheStoredCupAndTheRevive) {
    // The stored cup has to be there before the screen is built, since the restoring happens as it
    // opens. The checks below follow without any time passing.
    LocalStorage::SetInt("VoyageOpenViewIndex_9104", 2, LocalStorage::Scope::Player);
    VoyageUIController* screen = OpenScreen(4, 2);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->cup(2)->openStatus());
    EXPECT_TRUE(screen->cup(2)->clownVisible());
    EXPECT_NE(Revive(), nullptr);
    // A whole round's time goes by to show that the restored run waits for the revive and does not
    // play on by itself.
    Advance(kFirstRound);
    EXPECT_EQ(Sent(kOpenRoute), 0u) << "no round";
}

TEST_F(VoyageScreenTest, ARefusedReviveWithoutACoinTotalOpensTheCoinOfferOrUnlocks) {
    VoyageUIController* screen = OpenScreen(4, 1);
    ASSERT_NE(screen, nullptr);
    VoyageTreasureReviveController* revive = Revive();
    ASSERT_NE(revive, nullptr);
    revive->onPlayOn();
    // This refusal brings no coin total, so asking again would only repeat the same question. The
    // request count stays at one.
    ASSERT_TRUE(Reply(kReviveRoute, R"({"type":"S2CReviveVoyage","errorCode":407})"));
    EXPECT_EQ(Sent(kReviveRoute), 1u) << "no loop on the same refusal";
    EXPECT_FALSE(revive->buttonsLocked()) << "no coin pack in the store: the buttons unlock";

    revive->onPlayOn();
    ASSERT_TRUE(Reply(kReviveRoute, R"({"type":"S2CReviveVoyage","errorCode":407,"coins":2000})"));
    EXPECT_EQ(HProfileManager::Instance().Coins(), 2000);
    // The three are the first tap, the second tap and one repeat made by the screen after the
    // refusal brought a total of 2,000.
    EXPECT_EQ(Sent(kReviveRoute), 3u) << "asked again with the server's purse";
}

// A server that refuses for want of coins while its own figures say the player can pay is asked
// once more with those figures, then the player chooses again.
TEST_F(VoyageScreenTest, ARefusalThatComesAgainEndsTheAskingAndHandsTheButtonsBack) {
    VoyageUIController* screen = OpenScreen(4, 1);
    ASSERT_NE(screen, nullptr);
    VoyageTreasureReviveController* revive = Revive();
    ASSERT_NE(revive, nullptr);
    revive->onPlayOn();
    // The figures contradict the refusal: 5,000 coins cover a price of 3,000. Each repeat would
    // get the same answer, so the limit has to come from the number of tries and not from the
    // purse.
    const char* refusal =
        R"({"type":"S2CReviveVoyage","errorCode":407,"coins":5000,"reviveCoins":3000})";
    ASSERT_TRUE(Reply(kReviveRoute, refusal));
    EXPECT_EQ(Sent(kReviveRoute), 2u) << "asked again with the server's purse and price";
    // The new price is taken over both in the voyage and on the label, so the player sees what the
    // repeated request will cost.
    EXPECT_EQ(VoyageTreasureActivity::getVoyageTreasureActivity()->getReviveCoins(), 3000);
    EXPECT_EQ(revive->node().Find("CostCoinLabel")->GetComponent<Text>()->text,
              Util::formatNumber(3000));
    ASSERT_TRUE(Reply(kReviveRoute, refusal));
    Advance(5);
    EXPECT_EQ(Sent(kReviveRoute), 2u) << "not a third time";
    EXPECT_FALSE(revive->buttonsLocked());
    // The give-up is tapped to show that the buttons really work again and are not merely reported
    // as unlocked.
    revive->onGiveUp();
    EXPECT_NE(UIManager::Instance().FindUI<VoyageConfirmController>(), nullptr);
}

// The first visit: the rules' dialog, then the circle on the information button, whose popup
// starts the first round when it closes. The step counts as seen only once the circle is tapped.
TEST_F(VoyageScreenTest, TheFirstVisitGuidesToTheRulesBeforeTheFirstRound) {
    // OpenScreen is not used here, because it marks the guide as seen.
    testing::WriteShippedEventBundle("voyage_treasure");
    Voyage(0);
    VoyageUIController* screen = VoyageUIController::createAndPop();
    ASSERT_NE(screen, nullptr);
    GuideDialogController* dialog = UIGuider::Instance().GetOrCreateDialogGuide();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->node().activeSelf());
    EXPECT_EQ(dialog->contentText->text, LocaleManager::L("vot_guide_desc"));
    EXPECT_FALSE(dialog->contentText->text.empty());
    EXPECT_EQ(dialog->contentObj->transform().position.y, -100);
    // The time of a full first round passes under the dialog, which would be enough for a request
    // if the guide did not hold the round back.
    Advance(kFirstRound);
    EXPECT_EQ(Sent(kOpenRoute), 0u) << "no round under the guide";

    dialog->OnOK();
    const GuideMaskController* mask = UIGuider::Instance().ShownMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->shown(), nullptr);
    EXPECT_FALSE(GuideUtil::IsGuideFinished(GuideStep::VoyageStart));
    // The tap is given to the mask at the button's place on the screen. It has to reach the button
    // beneath, which opens the rules, and at the same time finish the guide's step.
    const Vector3 info = WorldPosition(*screen->node().Find("TopLeft/BtnInfo"));
    mask->shown()->OnPointerClick({info.x, info.y});
    EXPECT_TRUE(GuideUtil::IsGuideFinished(GuideStep::VoyageStart));
    auto* rules = UIManager::Instance().FindUI<VoyageInfoController>();
    ASSERT_NE(rules, nullptr);
    Advance(kFirstRound);
    EXPECT_EQ(Sent(kOpenRoute), 0u) << "the round waits for the rules";
    // Closing the rules is what starts the first round, so its time is counted from here.
    rules->Close();
    Advance(kFirstRound + 1);
    EXPECT_EQ(Sent(kOpenRoute), 1u);
}

TEST_F(VoyageScreenTest, GivingUpQuitsWithTheBank) {
    VoyageUIController* screen = OpenScreen(3);
    ASSERT_NE(screen, nullptr);
    Advance(kFirstRound);
    // The prize of stage 3 moves the run to stage 4, the safe point of the first section, so no
    // stages are left to the next safe one.
    ASSERT_TRUE(ReplyOpen(4));
    Advance(1.1);
    ASSERT_TRUE(screen->quitEnabled());
    screen->onClickBack();
    auto* confirm = UIManager::Instance().FindUI<VoyageConfirmController>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->leftCount, 0) << "on the safe stage itself";
    confirm->onGiveUp();
    Advance(1);
    ASSERT_EQ(Sent(kQuitRoute), 1u);
    // Giving up on the screen is sent as reason 1, unlike the forced give-up of the login's
    // question, which is sent as 4.
    EXPECT_EQ(LastSent(kQuitRoute)->body.at("reason").as_int64(), 1);
    EXPECT_FALSE(screen->clickFlag);
}

}  // namespace
}  // namespace tolvaro
