/*
 * Follows one after-login reward through claims whose reply comes after the popup has closed,
 * after the time-out, or not at all. The popup only sends the claim and presents the result, while
 * the booking happens in the claim service and so outlives the popup. The tests compare the coin
 * balance, the number of claims sent and the close callback.
 */
#include <gtest/gtest.h>

#include <string>

#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "rewards/QKSystemRewardController.h"
#include "social/RewardClaims.h"
#include "support/CapturedLog.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kClaim = "logic.logicHandler.claimRewards";
// Slightly beyond the limit, so that the time-out has surely fired.
constexpr double kPastTimeout = RewardClaimPopup::kClaimTimeout + 0.1;

// An after-login reward popup whose claim the claim service applies, whatever becomes of it.
class RewardClaimLateReplyTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(2);
    }
    // Id 6 and the 100 coins match Grant(), so the reply belongs to this popup's reward. One
    // booking takes the balance from 1000 to 1100, a second would show as 1200.
    QKSystemRewardController* Open() {
        Reward r;
        r.id = 6;
        r.reason = Reward::RewardReason::System;
        r.items = std::vector<Item>{Item(ItemType::Coin, 100)};
        return QKSystemRewardController::createAndPopup(r, [this] { ++closed; });
    }
    static std::string Grant() {
        return R"({"type":"S2CClaimRewards","rewardIds":[6],
            "itemsList":[[{"itemType":0,"itemCount":100}]]})";
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }

    int closed = 0;
};

TEST_F(RewardClaimLateReplyTest, APopupClosedMidClaimLosesNothingOfAGrantInTime) {
    Handle<QKSystemRewardController> popup(Open());
    ASSERT_TRUE(popup);
    // The claim has to be under way before Close(), otherwise there would be no request to answer.
    popup->OnClickCollect();
    popup->Close();
    Advance(1);
    ASSERT_FALSE(popup);
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(Reply(kClaim, Grant()));
    Step(0);
    EXPECT_EQ(Coins(), 1100) << "the claim service books what the server granted";
    // The server repeats the grant unasked. Reward 6 is booked already, so the balance must stay
    // as it is.
    connector->Push(Obj(Grant()));
    Advance(5);
    EXPECT_EQ(Coins(), 1100);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardClaimLateReplyTest, AGrantAfterTheTimeOutIsBookedOnceAndThePopupThenOnlyCloses) {
    Handle<QKSystemRewardController> popup(Open());
    popup->OnClickCollect();
    // Kept before the time-out so that exactly this request can be answered later.
    const uint32_t id = connector->Last(kClaim)->id;
    Advance(kPastTimeout);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(popup->claimInFlight());
    ASSERT_TRUE(connector->Answer(id, Obj(Grant())));
    Step(0);
    EXPECT_EQ(Coins(), 1100) << "booked without a presentation";
    EXPECT_TRUE(popup) << "no popup closes or opens over what the player does now";
    notice->onClickYes();
    // The reward is known as granted by now, so this tap sends nothing and only closes the popup.
    popup->OnClickCollect();
    Advance(5);
    EXPECT_EQ(Sent(kClaim), 1u) << "not claimed again";
    EXPECT_FALSE(popup) << "a popup of a reward granted already closes";
    EXPECT_EQ(Coins(), 1100);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardClaimLateReplyTest, AClaimNeverAnsweredIsRefusedWithALogLineUntilItsWindowEnds) {
    Handle<QKSystemRewardController> popup(Open());
    popup->OnClickCollect();
    Advance(kPastTimeout);
    UIManager::Instance().FindUI<NoticeController>()->onClickYes();
    {
        // The log is captured in its own scope, so only the error line from this one tap is
        // counted.
        testing::CapturedLog log;
        popup->OnClickCollect();
        EXPECT_EQ(log.ErrorsWith("may still be answered"), 1u);
    }
    EXPECT_FALSE(popup->claimInFlight());
    // Once the late window is over, no reply to the first claim is expected any more, and a second
    // claim can no longer lead to a double grant.
    Advance(RewardClaims::kLateWindowSec);
    popup->OnClickCollect();
    EXPECT_TRUE(popup->claimInFlight());
    ASSERT_TRUE(Reply(kClaim, Grant()));
    Advance(5);
    EXPECT_EQ(Coins(), 1100);
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tolvaro
