#include <gtest/gtest.h>

#include "core/LocalStorage.h"
#include "sdk/PlatformApps.h"
#include "sdk/ReviewService.h"
#include "social/QKBindFBController.h"
#include "social/QKBindRewardController.h"
#include "social/QKLikeUsController.h"
#include "social/QKNewJoinController.h"
#include "social/QKRateusController.h"
#include "social/RewardClaims.h"
#include "social/SocialTestSupport.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using testing::SocialTest;
constexpr const char* kClaim = "logic.logicHandler.claimRewards";

// Builds a reward of five spins. `data` has to be valid JSON text, as the parse result is
// dereferenced without a test.
Reward MakeReward(int64_t id, Reward::RewardReason reason, std::string_view data = "{}") {
    Reward r;
    r.id = id;
    r.reason = reason;
    r.items = std::vector<Item>{Item(ItemType::Spins, 5)};
    r.data = json::Parse(data, "test")->as_object();
    return r;
}

class SocialPopupsTest : public SocialTest {
  protected:
    // Moves the clock by 2 in four steps of 0.5 and not in one, so that what begins in one step
    // can go on in the next.
    void Settle() {
        for (int i = 0; i < 4; ++i)
            Step(0.5);
    }
};

TEST_F(SocialPopupsTest, BindRewardCollectsOnceRetriesAfterTheLateWindowAndClosesOnAnUnlistedId) {
    int closed = 0;
    auto* popup = QKBindRewardController::createAndPopup(
        MakeReward(41, Reward::RewardReason::BindFacebook), [&] { ++closed; }, false);
    ASSERT_NE(popup, nullptr);
    popup->onClickCollect();
    // This click comes before the step, so it meets a claim already begun and must not add a
    // second request.
    popup->onClickCollect();
    Step(0);
    EXPECT_EQ(Sent(kClaim), 1u);
    Advance(RewardClaims::kTimeout + 0.1);
    ASSERT_FALSE(ui->notices.empty());
    popup->onClickCollect();
    EXPECT_EQ(Sent(kClaim), 1u) << "not before the notice is confirmed";
    // Two things hold back a retry, one after the other: the notice that is not yet confirmed, and
    // then the late window, in which no second claim of reward 41 is sent.
    ui->notices.back().onYes();
    popup->onClickCollect();
    Step(0);
    EXPECT_EQ(Sent(kClaim), 1u) << "not while the first claim may still be answered";
    Advance(RewardClaims::kLateWindowSec);
    popup->onClickCollect();
    Step(0);
    EXPECT_EQ(Sent(kClaim), 2u);
    EXPECT_EQ(json::Serialize(connector->Last(kClaim)->body), R"({"rewardIds":[41]})");
    // The reply lists reward 9, although 41 was claimed. The popup still closes and runs its
    // callback once.
    Answer(kClaim, R"({"type":"S2CClaimRewards","rewardIds":[9],"itemsList":[[]]})");
    Settle();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKBindRewardController>());
    EXPECT_EQ(closed, 1);
}

TEST_F(SocialPopupsTest, AFriendJoinedRewardGrantedAfterTheTimeOutIsBookedOnceAndThePopupCloses) {
    const int spins = HProfileManager::Instance().Spins();
    int closed = 0;
    // The popup goes away during the test. The Handle then tests false, where a plain pointer
    // would be left dangling for the last checks.
    Handle<QKNewJoinController> popup(QKNewJoinController::createAndPopup(
        MakeReward(8, Reward::RewardReason::FriendJoined, R"({"name":"Mira"})"),
        [&] { ++closed; }));
    ASSERT_TRUE(popup);
    popup->onClickCollect();
    Step(0);
    const uint32_t id = connector->Last(kClaim)->id;
    Advance(RewardClaims::kTimeout + 0.1);
    ASSERT_FALSE(ui->notices.empty());
    connector->Answer(id, Obj(R"({"type":"S2CClaimRewards","rewardIds":[8],
        "itemsList":[[{"itemType":2,"itemCount":5}]]})"));
    Step(0);
    EXPECT_EQ(HProfileManager::Instance().Spins(), spins + 5) << "booked without a presentation";
    EXPECT_TRUE(popup);
    // The late grant books the spins but leaves the popup open. It closes on the next collect,
    // which finds the reward already granted and sends nothing.
    ui->notices.back().onYes();
    popup->onClickCollect();
    Settle();
    EXPECT_EQ(Sent(kClaim), 1u) << "a granted reward is not claimed again";
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(HProfileManager::Instance().Spins(), spins + 5);
}

TEST_F(SocialPopupsTest, AFriendJoinedRewardWithoutAPictureShowsTheDefaultHeadAndPresentsTheItems) {
    const int spins = HProfileManager::Instance().Spins();
    int closed = 0;
    auto* popup = QKNewJoinController::createAndPopup(
        MakeReward(7, Reward::RewardReason::FriendJoined, R"({"name":"Mira"})"), [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // The reward's data holds a name but no picture, so the default head is the one switched on.
    EXPECT_TRUE(popup->defaultHead->node().activeSelf());
    EXPECT_FALSE(popup->fbHead->node().activeSelf());
    EXPECT_EQ(popup->spinLabel->text, "+5");
    popup->onClickCollect();
    Step(0);
    Answer(kClaim, R"({"type":"S2CClaimRewards","rewardIds":[7],
        "itemsList":[[{"itemType":2,"itemCount":5}]]})");
    // Longer and in finer steps than Settle, because the popup closes only after the items have
    // been presented.
    Advance(10, 0.1);
    EXPECT_EQ(HProfileManager::Instance().Spins(), spins + 5);
    EXPECT_EQ(closed, 1);
}

TEST_F(SocialPopupsTest, LikeWithoutATokenOpensTheBindPopupAndStays) {
    auto* like = QKLikeUsController::createAndPopup(nullptr);
    ASSERT_NE(like, nullptr);
    like->onClickLikeUs();
    Step(0);
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKBindFBController>());
    EXPECT_TRUE(UIManager::Instance().ExistsUI<QKLikeUsController>());
    EXPECT_TRUE(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").empty());

    // A stored token is enough to change what the same button does: it now opens the page and
    // closes the popup.
    LocalStorage::SetString(LocalStorage::Key::fbToken, "t");
    like->onClickLikeUs();
    Settle();
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKLikeUsController>());
    EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u);
}

TEST_F(SocialPopupsTest, RatingIsRememberedFirstAndAFailedFlowFallsBackToTheStorePage) {
    struct Case {
        std::string request, launch;
        size_t storePages;
    };
    // A failure at the request or at the launch leads to the store page once; the last case opens
    // none.
    for (const Case& c :
         {Case{"no service", "", 1}, Case{"", "launch failed", 1}, Case{"", "", 0}}) {
        SCOPED_TRACE(c.request + "/" + c.launch);
        sdk::PlatformApps::Instance().Reset();
        sdk::ReviewService::Instance().Reset();
        // Put back to 0, since the case before left it at 1 and the check after the click would
        // then prove nothing.
        LocalStorage::SetInt(LocalStorage::Key::isRatedUs, 0, LocalStorage::Scope::Player);
        sdk::ReviewService::Instance().QueueRequest(c.request);
        sdk::ReviewService::Instance().QueueLaunch(c.launch);
        int closed = 0;
        auto* rate = QKRateusController::createAndPopup([&] { ++closed; });
        ASSERT_NE(rate, nullptr);
        rate->onRateApp();
        // Read before any step: the click itself stores the flag, so it stays set even if the
        // review flow fails later.
        EXPECT_EQ(
            LocalStorage::GetInt(LocalStorage::Key::isRatedUs, 0, LocalStorage::Scope::Player), 1);
        Settle();
        EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(),
                  c.storePages);
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
}  // namespace tolvaro
