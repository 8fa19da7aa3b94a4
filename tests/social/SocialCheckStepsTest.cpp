#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SocialWiring.h"
#include "app/checks/CheckManager.h"
#include "cards/QKCardGetGiftController.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "profile/ProfileTestSupport.h"
#include "rewards/QKSystemRewardController.h"
#include "sdk/PlatformApps.h"
#include "sdk/ReviewService.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKBindFBController.h"
#include "social/QKBindRewardController.h"
#include "social/QKInviteController.h"
#include "social/QKLikeUsController.h"
#include "social/QKNewJoinController.h"
#include "social/QKRateusController.h"
#include "social/RewardClaims.h"
#include "social/SocialRewardManager.h"
#include "support/TestIsolation.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Queue = CheckManager::Queue;
constexpr const char* kRewards = "logic.logicHandler.getRewards";
constexpr const char* kClaim = "logic.logicHandler.claimRewards";
constexpr const char* kFanpage = "logic.socialHandler.getFanpageReward";

std::string RewardJson(int64_t id, int reason, const std::string& data = "{}") {
    return R"({"id":)" + std::to_string(id) + R"(,"reason":)" + std::to_string(reason) +
           R"(,"items":[{"itemType":2,"itemCount":5}],"data":)" + data + "}";
}

// The check queues opening the social popups, and the gifts screen connected to the card album
// as the client's composition connects it; only the connection, the clock and the platform
// stand-ins are fake.
class SocialCheckStepsTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(2);
        InstallSocialWiring();
        settled = std::make_shared<int>(0);
        testing::TestConnections() += EventManager::Instance().AddListener(
            EventManager::Keys::SlotItemAnimEnd, [n = settled](IEventParam*) { ++*n; });
    }

    static CheckManager& Checks() { return CheckManager::Instance(); }
    static UIManager& UI() { return UIManager::Instance(); }
    bool ReplyRewards(const std::vector<std::string>& rewards) {
        std::string list;
        for (const auto& r : rewards)
            list += (list.empty() ? "" : ",") + r;
        return Reply(kRewards, R"({"type":"S2CGetRewards","rewards":[)" + list + "]}");
    }
    void Settle() { Advance(5, 0.1); }
    int Spins() const { return HProfileManager::Instance().Spins(); }

    std::shared_ptr<int> settled;
};

TEST_F(SocialCheckStepsTest, TheLoginShowsTheBindAndFriendRewardsAndGoesOnWhateverTheClaimsDo) {
    int loginEnds = 0;
    Checks().showAfterLoginPop([&] { ++loginEnds; });
    ASSERT_TRUE(ReplyRewards({RewardJson(41, 1), RewardJson(51, 0, R"({"name":"Mira"})"),
                              RewardJson(52, 7, R"({"name":"Tove"})"), RewardJson(53, 0)}));
    const int spins = Spins();

    // The bind reward, collected: credited once, and the popup closes after the presentation.
    auto* bind = UI().FindUI<QKBindRewardController>();
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->bindReward->id, 41);
    EXPECT_FALSE(bind->_fromGuide);
    bind->onClickCollect();
    Step(0);
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimRewards","rewardIds":[41],
        "itemsList":[[{"itemType":2,"itemCount":5}]]})"));
    Settle();
    EXPECT_FALSE(UI().ExistsUI<QKBindRewardController>());
    EXPECT_EQ(Spins(), spins + 5);

    // The first friend: the server refuses the claim; its notice shows and the queue goes on.
    auto* joined = UI().FindUI<QKNewJoinController>();
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->inviteReward->id, 51);
    joined->onClickCollect();
    Step(0);
    ASSERT_TRUE(Reply(kClaim, R"({"type":"S2CClaimRewards","errorCode":5})"));
    Settle();
    ASSERT_FALSE(ui->notices.empty());
    EXPECT_EQ(ui->notices.back().code, 5);

    // The second: its claim times out and the player closes the popup without trying again.
    joined = UI().FindUI<QKNewJoinController>();
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->inviteReward->id, 52);
    joined->onClickCollect();
    Advance(RewardClaims::kTimeout + 0.1);
    joined->Close();
    Settle();

    // The third is closed at once; then the queue reaches the daily bonus and ends once.
    joined = UI().FindUI<QKNewJoinController>();
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->inviteReward->id, 53);
    joined->Close();
    Settle();
    EXPECT_FALSE(UI().ExistsUI<QKNewJoinController>());
    EXPECT_EQ(Spins(), spins + 5) << "only the collected reward is credited";
    ASSERT_TRUE(Reply("logic.logicHandler.getDailyBonus",
                      R"({"type":"S2CGetDailyBonus","todayClaimed":1})"));
    EXPECT_EQ(loginEnds, 1);
    EXPECT_FALSE(Checks().Running(Queue::Login));
}

TEST_F(SocialCheckStepsTest, AfterARaidLikeUsOrRateUsOpensAndItsCloseSettlesTheSlot) {
    // Like-us first: closed by the player.
    Checks().showAfterRaidPop();
    auto* like = UI().FindUI<QKLikeUsController>();
    ASSERT_NE(like, nullptr);
    EXPECT_FALSE(UI().ExistsUI<QKRateusController>());
    EXPECT_EQ(*settled, 0) << "the slot waits for the popup";
    like->onClose();
    Settle();
    EXPECT_EQ(*settled, 1);

    // Another run, like-us already shown today: rate-us opens; a review service that cannot
    // be had sends the player to the store page and the popup closes.
    CheckManager::Release();
    sdk::ReviewService::Instance().QueueRequest("no service");
    Checks().showAfterRaidPop();
    EXPECT_FALSE(UI().ExistsUI<QKLikeUsController>());
    auto* rate = UI().FindUI<QKRateusController>();
    ASSERT_NE(rate, nullptr);
    rate->onRateApp();
    Settle();
    EXPECT_FALSE(UI().ExistsUI<QKRateusController>());
    EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u);
    EXPECT_EQ(*settled, 2);

    // Rated: neither comes back, and the queue ends at once.
    CheckManager::Release();
    LocalStorage::SetInt(LocalStorage::Key::popRateTime, 1, LocalStorage::Scope::Player);
    Checks().showAfterRaidPop();
    EXPECT_FALSE(UI().ExistsUI<QKLikeUsController>());
    EXPECT_FALSE(UI().ExistsUI<QKRateusController>());
    EXPECT_EQ(*settled, 3);
}

TEST_F(SocialCheckStepsTest, WhenSpinsRunShortAGuestIsAskedToBindAndThenToInvite) {
    Checks().showLackSpinTips();
    auto* bind = UI().FindUI<QKBindFBController>();
    ASSERT_NE(bind, nullptr);
    EXPECT_FALSE(UI().ExistsUI<QKInviteController>()) << "one after the other";
    bind->onClose();
    Settle();
    auto* invite = UI().FindUI<QKInviteController>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->_enterType, "spin_lack");
    invite->onClose();
    Settle();
    EXPECT_FALSE(Checks().Running(Queue::LackSpin));

    // Signed in to the social network: only the invitation.
    LocalStorage::SetString(LocalStorage::Key::fbToken, "t");
    Checks().showLackSpinTips();
    EXPECT_FALSE(UI().ExistsUI<QKBindFBController>());
    ASSERT_NE(UI().FindUI<QKInviteController>(), nullptr);
    UI().FindUI<QKInviteController>()->onClose();
    Settle();
    EXPECT_FALSE(Checks().Running(Queue::LackSpin));
}

TEST_F(SocialCheckStepsTest, TheTutorialsEndClaimsTheStoredFanpageCodeEvenWhenAskedAgainMeanwhile) {
    LocalStorage::SetString(LocalStorage::Key::FanpageCode, "SUMMER_5",
                            LocalStorage::Scope::Player);
    Checks().showAfterGuideReward();
    ASSERT_TRUE(ReplyRewards({RewardJson(61, 1)}));
    // The bind reward of the tutorial's end comes first, closed unclaimed.
    auto* bind = UI().FindUI<QKBindRewardController>();
    ASSERT_NE(bind, nullptr);
    EXPECT_TRUE(bind->_fromGuide);
    bind->Close();
    Settle();
    ASSERT_EQ(Sent(kFanpage), 1u);

    // A reconnection asks for the same code again while the first request is under way: it is
    // not sent twice, and the queue waits for the one under way.
    SocialRewardManager::Instance().handleOfflineFanpageCode();
    Step(0);
    ASSERT_EQ(Sent(kFanpage), 1u);
    EXPECT_TRUE(Checks().Running(Queue::AfterGuide));
    ASSERT_TRUE(Reply(kFanpage, R"({"type":"S2CGetFanpageReward",
        "reward":{"id":71,"reason":8,"items":[{"itemType":0,"itemCount":300}]}})"));
    Step(0);
    EXPECT_EQ(SocialRewardManager::Instance().FanpageCode(), "");
    auto* popup = UI().FindUI<QKSystemRewardController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->reward->id, 71);
    EXPECT_TRUE(Checks().Running(Queue::AfterGuide)) << "until the reward's popup closes";
    popup->OnClickClose();
    Settle();
    EXPECT_FALSE(Checks().Running(Queue::AfterGuide));
    Advance(60, 0.5);
    EXPECT_EQ(Sent(kFanpage), 1u) << "nothing asked again";
}

TEST_F(SocialCheckStepsTest, AFriendWhoJoinedFetchesTheRewardsOnceAndTheyWaitForTheIsland) {
    FacebookManager::Instance();
    const size_t before = Sent(kRewards);
    connector->Push(Obj(R"({"type":"S2CPushIslandMessage",
        "islandMessage":{"type":2,"player":{"_id":"f9","name":"Ilse"}}})"));
    Step(0);
    ASSERT_EQ(Sent(kRewards), before + 1);
    EXPECT_EQ(FacebookManager::Instance().newFriendCount(), 1);
    ASSERT_TRUE(ReplyRewards({RewardJson(81, 0, R"({"name":"Ilse"})"), RewardJson(82, 9)}));
    // No island on screen: the friend's reward waits, and nothing else is kept.
    EXPECT_FALSE(UI().ExistsUI<QKNewJoinController>());
    ASSERT_EQ(Checks().newFriendJoinRewardQueue.size(), 1u);
    EXPECT_EQ(Checks().newFriendJoinRewardQueue.front().id, 81);
}

TEST_F(SocialCheckStepsTest, ACardFromAFriendJoinsTheAlbumAndIsShown) {
    GiftsManager& gifts = GiftsManager::Instance();
    gifts.getGiftsList(nullptr);
    Step(0);
    ASSERT_TRUE(Reply("logic.socialHandler.getFriends", R"({"type":"S2CGetFriends",
        "nativeFriendRequests":[],"friends":[{"_id":"a","islandId":2}]})"));
    ASSERT_TRUE(Reply("logic.socialHandler.getGifts", R"({"type":"S2CGetGifts",
        "gifts":[{"id":5,"item":{"itemType":6,"itemCount":1,"itemId":205},"sender":{"_id":"a"}}]})"));
    std::vector<std::string> results;
    gifts.claimOneGift(5, [&](const std::string& r) { results.push_back(r); });
    Step(0);
    ASSERT_TRUE(Reply("logic.socialHandler.claimGifts", R"({"type":"S2CClaimGifts",
        "giftIds":[5],"items":[{"itemType":6,"itemCount":1,"itemId":205}]})"));
    Step(0);
    EXPECT_EQ(results, (std::vector<std::string>{"success"}));
    EXPECT_EQ(HProfileManager::Instance().GetCardCount(205), 1);
    EXPECT_TRUE(UI().ExistsUI<QKCardGetGiftController>());
}

}  // namespace
}  // namespace tolvaro
