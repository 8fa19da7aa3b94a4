/*
 * Checks the card popups and tips: when they can be closed, what they show and how collecting a
 * set reward talks to the server. Most tests open a popup directly, read its public nodes and
 * labels, and move the clock with Advance to reach the next stage of an animation or a time-out.
 * The claim tests first call OpenOnline, which logs a guest in and keeps the fake connection that
 * Claims and AnswerClaim use. A claim passes from OnCollect to a request, then to a reply, the
 * presentation of the goods and at last the popup's close action.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/CardItemGain.h"
#include "cards/CardPackItem.h"
#include "cards/QKCardMoveTipsController.h"
#include "cards/QKCardPackCompletePopupController.h"
#include "cards/QKCardRewardController.h"
#include "cards/QKCardRewardTipController.h"
#include "cards/QKCardTipsController.h"
#include "core/EventManager.h"
#include "events/EventTestSupport.h"
#include "model/ItemChangeEventParam.h"
#include "support/CardTestSupport.h"
#include "support/TestIsolation.h"
#include "ui/NoticeController.h"
#include "ui/UIPopupMaskController.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.logicHandler.claimRewards";
// How long after its time-out a trade's reply is still booked.
constexpr double kLateWindow = 60;

class CardPopupsTest : public testing::CardTest {
  protected:
    // The sets are written after the base set-up and before any test loads its player.
    void SetUp() override {
        CardTest::SetUp();
        WriteSets(3);
    }
    // Counts the requests sent on the claim route so far, including those that timed out. It needs
    // the connection that OpenOnline sets.
    size_t Claims() const {
        return static_cast<size_t>(std::count_if(connector->requests.begin(),
                                                 connector->requests.end(),
                                                 [](const auto& r) { return r.route == kClaim; }));
    }
    // Answers the latest claim by its request id, so a claim must have been sent before. The step
    // lets the reply be handled before the test goes on.
    void AnswerClaim(std::string_view text) {
        connector->Answer(connector->Last(kClaim)->id, Obj(text));
        Step(0);
    }
    // The items are spliced into the text as a JSON array, so the argument must include its
    // brackets. The reward id is 41 and its set is 2, which the claim and display tests rely on.
    static Reward SetReward(const std::string& items) {
        auto v = json::Parse(
            R"({"id":41,"reason":6,"data":{"cardPackId":2},"items":)" + items + "}", "test");
        return *Reward::Parse(*v);
    }
    // A set reward of 30 spins for a logged-in player; `closed` counts its close action.
    QKCardPackCompletePopupController* OpenOnline(int& closed) {
        connector = &LoginGuest();
        LoadPlayer(3, {});
        return QKCardPackCompletePopupController::createAndPopup(
            SetReward(R"([{"itemType":2,"itemCount":30}])"), [&closed] { ++closed; });
    }
    // No mask means that input is free, hence the null check before asking it.
    static bool InputForbidden() {
        InteractMaskController* mask = UIManager::Instance().interactMask.Get();
        return mask && mask->isForbidTouch();
    }
    testing::FakeNetConnection* connector = nullptr;
};

TEST_F(CardPopupsTest, TheRewardPopupTurnsTheCardAtFourTenthsAndClosesFromOneSecond) {
    LoadPlayer(3, {{309, 1}});  // just booked: the first copy
    int starEvents = 0;
    testing::TestConnections() +=
        EventManager::Instance().AddListener(EventManager::Keys::ItemChanged, [&](IEventParam* p) {
            // ItemChanged is raised for other items too, so only star changes are counted. A null
            // or differently typed parameter fails the cast and is passed over.
            if (auto* item = dynamic_cast<ItemChangeEventParam*>(p);
                item && item->ItemType == ItemType::Star)
                ++starEvents;
        });
    int closed = 0;
    auto* popup =
        QKCardRewardController::createAndPopup(Item(ItemType::Card, 1, 309), [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    CardItemGain* card = popup->cartItemGain.Get();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->cardBackImage->node().activeSelf());
    // The checks at 0.35 s and 0.45 s lie on either side of the turn at 0.4 s. The star counter
    // must not move before the card's face is seen.
    Advance(0.35);
    EXPECT_EQ(starEvents, 0);
    Advance(0.1);
    EXPECT_EQ(starEvents, 1);  // the star counter shows what the new card brought
    popup->onClose();          // before 1 s: ignored
    Advance(0.3);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardRewardController>());
    // The clock now stands at 1.05 s: 0.35, 0.1 and twice 0.3. The earlier close came at 0.45 s
    // and had no effect; this one is accepted and also hides the flying star.
    Advance(0.3);
    popup->onClose();
    EXPECT_FALSE(card->flyStarNode->activeSelf());
    Advance(1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardRewardController>());
    EXPECT_EQ(closed, 1);
}

TEST_F(CardPopupsTest, ARewardPopupWithoutACardCanBeClosedAtOnce) {
    LoadPlayer(3, {});
    int closed = 0;
    // Item id 0 stands for no card, so there is no turn to wait for and the popup counts its
    // animation as over from the start.
    auto* popup =
        QKCardRewardController::createAndPopup(Item(ItemType::Card, 1, 0), [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->animOver);
    popup->onClose();
    Advance(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(CardPopupsTest, AmountsBeforeABoostAreWholeNumbers) {
    struct Case {
        int64_t count;
        int32_t percent;
        int64_t before;
    };
    // The amount before a boost is count * 100 / (100 + percent), rounded down: 330 at 10 % gives
    // 33000 / 110 = 300, while 7 at 100 % gives 3.5 and shows 3. An amount can fall to 0, as 1 at
    // 33 % does.
    const Case cases[] = {{330, 10, 300}, {300, 50, 200}, {100, 0, 100}, {7, 100, 3}, {1, 33, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(QKCardPackCompletePopupController::AmountBeforeBoost(c.count, c.percent),
                  c.before)
            << c.count << " at " << c.percent << " %";
}

TEST_F(CardPopupsTest, TheSetRewardShowsItsLinesWithTheBoost) {
    LoadPlayer(3, {});
    // The event adds 50 %, so the amounts in the reward already include it. The lines show 300 and
    // 60 as granted, with 200 and 40 as the amounts before the boost.
    testing::OpenEvent(15, 15, "set_boost", {{"extraPercent", 50}});
    auto* popup = QKCardPackCompletePopupController::createAndPopup(
        SetReward(R"([{"itemType":2,"itemCount":300},{"itemType":15,"itemCount":60}])"), {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_cardPackId, 2);
    EXPECT_EQ(popup->cardPackItem->data()->id, 2);
    EXPECT_FALSE(popup->cardPackItem->progressObj->activeSelf());
    EXPECT_EQ(popup->rewardText->text, "300 spin");
    EXPECT_TRUE(popup->otherImage->node().activeSelf());
    EXPECT_EQ(popup->otherImage->sprite, "get_card_pack_pet_food");
    EXPECT_EQ(popup->otherRewardLabel->text, "60 pet food");
    EXPECT_FLOAT_EQ(popup->spinNode->transform().position.x, 135);
    EXPECT_EQ(popup->cardSetPercent1->text, "+50%");
    EXPECT_EQ(popup->cardSetOrigin1->text, "200 spin");
    EXPECT_EQ(popup->cardSetOrigin2->text, "40 pet food");
    EXPECT_TRUE(popup->cardSetNode2->activeSelf());
}

TEST_F(CardPopupsTest, CollectClaimsOnceATimeOutLeavesThePopupAndTheGrantIsPresented) {
    int closed = 0;
    QKCardPackCompletePopupController* popup = OpenOnline(closed);
    ASSERT_NE(popup, nullptr);
    popup->OnCollect();
    EXPECT_TRUE(InputForbidden());
    popup->OnCollect();  // while the claim is under way: nothing more
    Step(0);
    ASSERT_EQ(Claims(), 1u);
    EXPECT_EQ(connector->Last(kClaim)->body.at("rewardIds").as_array().at(0).as_int64(), 41);
    // The wait goes past the request's time-out. The popup stays and input returns, so that the
    // player can try again, and a notice is shown.
    Advance(10.5);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKCardPackCompletePopupController>());
    EXPECT_TRUE(UIManager::Instance().ExistsUI<NoticeController>());
    EXPECT_FALSE(InputForbidden());  // input is back
    EXPECT_FALSE(popup->RequestUnderWay());
    popup->OnCollect();  // held back while the first claim may still be answered
    Step(0);
    EXPECT_EQ(Claims(), 1u);
    EXPECT_FALSE(InputForbidden());
    // The late window started at the time-out, so a further 60 seconds closes it and the same
    // reward may be claimed once more.
    Advance(kLateWindow);
    popup->OnCollect();  // the same request again
    Step(0);
    ASSERT_EQ(Claims(), 2u);
    // Spins are read just before the answer, so the check below measures the grant alone.
    const int32_t spins = PM().Spins();
    AnswerClaim(R"({"type":"S2CClaimRewards","rewardIds":[41],"itemsList":[[
        {"itemType":2,"itemCount":30}]]})");
    EXPECT_EQ(closed, 0);  // the goods are presented first
    Advance(6);
    EXPECT_EQ(PM().Spins(), spins + 30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardPackCompletePopupController>());
}

TEST_F(CardPopupsTest, AClaimReplyWithoutTheRewardClosesThePopup) {
    int closed = 0;
    QKCardPackCompletePopupController* popup = OpenOnline(closed);
    ASSERT_NE(popup, nullptr);
    popup->OnCollect();
    Step(0);
    const int32_t spins = PM().Spins();
    // The reply names reward 99 while the popup asked for 41. The popup still closes and runs its
    // close action, but the 30 spins in the reply are not credited.
    AnswerClaim(R"({"type":"S2CClaimRewards","rewardIds":[99],"itemsList":[[
        {"itemType":2,"itemCount":30}]]})");
    Advance(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(PM().Spins(), spins);  // nothing granted for another reward
}

TEST_F(CardPopupsTest, TipsPlaceThemselvesAndOneBubbleAtATime) {
    LoadPlayer(3, {});
    auto* tip = QKCardRewardTipController::createAndPopup(101, {3, 0, 0}, 0.45f, "", 0, 2);
    ASSERT_NE(tip, nullptr);
    // The size is fixed by hand and the tip laid out again, so the numbers can be worked out: a
    // pivot of 0.9 lies 0.4 of the width right of the middle, and 0.4 * 200 puts the arrow at 80.
    tip->rootNode->SetSize({200, 300});
    tip->refreshUI();
    EXPECT_FLOAT_EQ(tip->placed.pivotX, 0.9f);
    ASSERT_TRUE(tip->placed.arrowX);
    EXPECT_FLOAT_EQ(*tip->placed.arrowX, 80);
    EXPECT_FLOAT_EQ(tip->rootNode->pivot.x, 0.9f);
    EXPECT_TRUE(tip->finalNode->activeSelf());  // no icon: the final reward
    // The last argument of the tip is its time on screen, two seconds here, after which it closes
    // by itself.
    Advance(2.1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKCardRewardTipController>());

    auto* bubble = QKCardMoveTipsController::createAndPopup("Pick a card", {0, 1, 0}, 1);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->contentLabel->text, "Pick a card");
    EXPECT_FLOAT_EQ(bubble->arrow->transform().position.y, 122);
    // While one bubble is open a second request returns null, so callers must check the result.
    EXPECT_EQ(QKCardMoveTipsController::createAndPopup("Again", {0, 0, 0}, 0), nullptr);

    int next = 0;
    auto* intro = QKCardTipsController::createAndPopup([&] { ++next; });
    ASSERT_NE(intro, nullptr);
    intro->Close();
    Advance(1);
    EXPECT_EQ(next, 1);
}

}  // namespace
}  // namespace tolvaro
