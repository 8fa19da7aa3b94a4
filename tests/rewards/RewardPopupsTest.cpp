/*
 * Covers the popups that hand a reward to the player and the links some of them open. A popup is
 * created from a Reward, OnClickCollect sends the claim, and a reply naming that reward's id books
 * the goods and closes the popup. The tests vary what comes between: double taps, repeated or
 * foreign replies, errors and time-outs. Balances start at 1000 and each reward is worth 100
 * coins, so 1100 means booked exactly once. RewardLinks is tested alone, without a player.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/checks/CheckManager.h"
#include "core/LocaleManager.h"
#include "data/TableManager.h"
#include "engine/ui/Widgets.h"
#include "profile/HProfileManager.h"
#include "profile/ProfileTestSupport.h"
#include "rewards/QKBeginnerRewardController.h"
#include "rewards/QKCompensateController.h"
#include "rewards/QKMigrationController.h"
#include "rewards/QKSystemRewardController.h"
#include "rewards/QKWelcomeBackController.h"
#include "rewards/RewardLinks.h"
#include "sdk/PlatformApps.h"
#include "social/RewardClaims.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

TEST(RewardLinksTest, OnlyHttpsLinksToAllowedHostsOpenAndIdsGoOnlyToOurOwn) {
    // The value holds "=", "&" and a space on purpose. They must come out as %3D, %26 and %20, or
    // the link would gain an extra fbid parameter instead of one referrer value.
    const RewardLinks::Params ids = {{"referrer", "uid=p1&fbid=9 9"}};
    struct Case {
        const char* url;
        std::optional<std::string> built;
    };
    // An empty result means the link is refused. The refused hosts are near misses: the own name
    // as the start of a longer host, as the end of another name, and behind a user and password.
    // Comparing only part of the host would let some of them through.
    const Case cases[] = {
        {"https://tolvaro.invalid/move?app=2",
         "https://tolvaro.invalid/move?app=2&referrer=uid%3Dp1%26fbid%3D9%209"},
        {"https://www.tolvaro.invalid/m?x=1",
         "https://www.tolvaro.invalid/m?x=1&referrer=uid%3Dp1%26fbid%3D9%209"},
        {"https://play.google.com/store/apps/details?id=x",
         "https://play.google.com/store/apps/details?id=x"},  // a store learns no ids
        {"http://tolvaro.invalid/move?app=2", std::nullopt},
        {"https://evil.example/move?app=2", std::nullopt},
        {"https://tolvaro.invalid.evil.example/x?y", std::nullopt},
        {"https://eviltolvaro.invalid/x?y", std::nullopt},
        {"https://user:pw@tolvaro.invalid/x?y", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardLinks::Build(c.url, ids), c.built) << c.url;
}

class RewardPopupsTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(2);
    }
    // The data text is parsed only when given; without it r.data stays as a new Reward has it. The
    // link popups read their title, content and url from it.
    static Reward MakeReward(int64_t id, Reward::RewardReason reason, const char* data = nullptr) {
        Reward r;
        r.id = id;
        r.reason = reason;
        r.items = std::vector<Item>{Item(ItemType::Coin, 100)};
        if (data)
            r.data = json::Parse(data, "test")->as_object();
        return r;
    }
    size_t Claims() const { return Sent("logic.logicHandler.claimRewards"); }
    // Grants the same 100 coins that MakeReward puts into the reward, under whichever id the test
    // wants the server to name.
    static std::string ClaimReply(int64_t id) {
        return R"({"type":"S2CClaimRewards","rewardIds":[)" + std::to_string(id) +
               R"(],"itemsList":[[{"itemType":0,"itemCount":100}]]})";
    }
    bool AnswerClaim(const std::string& reply) {
        return Reply("logic.logicHandler.claimRewards", reply);
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }

    int closed = 0;
};

TEST_F(RewardPopupsTest, ADoubleTapClaimsOnceAndARepeatedReplyCreditsOnce) {
    auto* popup = QKSystemRewardController::createAndPopup(
        MakeReward(5, Reward::RewardReason::LikeUsReward), [this] { ++closed; });
    ASSERT_NE(popup, nullptr);
    Handle<QKSystemRewardController> held(popup);
    // Both taps come before any reply, so the second one meets a claim still in flight and must
    // not send another.
    popup->OnClickCollect();
    popup->OnClickCollect();
    EXPECT_EQ(Claims(), 1u);
    EXPECT_EQ(connector->Last("logic.logicHandler.claimRewards")->body.at("rewardIds"),
              json::array{5});
    ASSERT_TRUE(AnswerClaim(ClaimReply(5)));
    connector->Push(Obj(ClaimReply(5)));  // the same reply once more
    Advance(5);
    EXPECT_EQ(Coins(), 1100);
    // Booking a LikeUsReward also marks the profile, which the coins alone would not show.
    EXPECT_EQ(HProfileManager::Instance().Profile().likeUs, 1);
    EXPECT_FALSE(held);
    EXPECT_EQ(closed, 1);

    // Another popup for a reward already granted closes without claiming it again.
    auto* again = QKSystemRewardController::createAndPopup(
        MakeReward(5, Reward::RewardReason::System), [this] { ++closed; });
    again->OnClickCollect();
    EXPECT_EQ(Claims(), 1u);
    Advance(5);
    EXPECT_EQ(Coins(), 1100);
    EXPECT_EQ(closed, 2);
}

// The reply is a valid grant, but for reward 99. The 100 coins in it are not booked for reward 3,
// and the popup still closes and calls back, so the player is not stuck.
TEST_F(RewardPopupsTest, AReplyWithoutTheRewardClosesWithoutPresenting) {
    QKWelcomeBackController::createAndPopup(MakeReward(3, Reward::RewardReason::WelcomeBackBonus),
                                            [this] { ++closed; })
        ->OnClickCollect();
    ASSERT_TRUE(AnswerClaim(ClaimReply(99)));
    Advance(1);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(closed, 1);
}

// The popups greet the player in the shipped English table's words, never with a key or an empty
// title.
TEST_F(RewardPopupsTest, TheWelcomeBeginnerAndSystemPopupsShowTheirTitleTextAndButton) {
    // The expected strings are the shipped English wording, so the real text table has to be
    // loaded before a popup fills its labels.
    LocaleManager::Instance().Init();
    TableManager::ResetLocaleTexts();
    struct Case {
        const char* what;
        // A plain function pointer, which works because the lambdas below capture nothing. They
        // pass no close callback, as only the labels are checked.
        UIBase* (*open)();
        const char* title;
        // Null means the text is not fixed but built from the goods; the loop then only asks that
        // it isn't empty.
        const char* content;
    };
    const Case cases[] = {
        {"welcome back",
         []() -> UIBase* {
             return QKWelcomeBackController::createAndPopup(
                 MakeReward(3, Reward::RewardReason::WelcomeBackBonus), nullptr);
         },
         "Welcome back!", "We missed you! Here is a gift to get you going again."},
        {"beginner",
         []() -> UIBase* {
             return QKBeginnerRewardController::createAndPopup(
                 MakeReward(4, Reward::RewardReason::BeginnerReward), nullptr);
         },
         "Welcome aboard!", "A gift to start your voyage."},
        {"like us",
         []() -> UIBase* {
             return QKSystemRewardController::createAndPopup(
                 MakeReward(5, Reward::RewardReason::LikeUsReward), nullptr);
         },
         "Your reward", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIBase* popup = c.open();
        ASSERT_NE(popup, nullptr);
        Advance(1);
        const std::pair<const char*, const char*> texts[] = {
            {"Title", c.title}, {"Content", c.content}, {"CollectButton/Label", "Collect"}};
        for (const auto& [path, text] : texts) {
            const Node* label = popup->node().Find(path);
            ASSERT_TRUE(label && label->GetComponent<Text>()) << path;
            if (text)
                EXPECT_EQ(label->GetComponent<Text>()->text, text) << path;
            else  // filled from the reward's goods
                EXPECT_FALSE(label->GetComponent<Text>()->text.empty()) << path;
        }
        // Takes the popup down with its manager, so the next case cannot find labels left over
        // from this one.
        UIManager::DestroySelf();
        Step(0);
    }
}

// Three taps are tried after the time-out: under the open notice, after its OK, and after the late
// window. Only the last may send a second claim, since an earlier one could be granted alongside a
// late reply to the first.
TEST_F(RewardPopupsTest, ATimeOutsOkAllowsCollectingAgainOnceNoLateAnswerCanCome) {
    auto* popup = QKBeginnerRewardController::createAndPopup(
        MakeReward(4, Reward::RewardReason::BeginnerReward), [this] { ++closed; });
    popup->OnClickCollect();
    Advance(RewardClaimPopup::kClaimTimeout + 0.1);
    auto* notice = UIManager::Instance().FindUI<NoticeController>();
    ASSERT_NE(notice, nullptr);
    popup->OnClickCollect();
    EXPECT_EQ(Claims(), 1u) << "not before the notice's OK";
    notice->onClickYes();
    popup->OnClickCollect();
    EXPECT_EQ(Claims(), 1u) << "not while the first claim may still be answered";
    Advance(RewardClaims::kLateWindowSec);
    popup->OnClickCollect();
    EXPECT_EQ(Claims(), 2u);
    ASSERT_TRUE(AnswerClaim(ClaimReply(4)));
    Advance(5);
    EXPECT_EQ(Coins(), 1100);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardPopupsTest, AFailedClaimKeepsWelcomeBackOpenAndClosesTheBeginnerPopup) {
    auto* welcome = QKWelcomeBackController::createAndPopup(
        MakeReward(3, Reward::RewardReason::WelcomeBackBonus), [this] { ++closed; });
    Handle<QKWelcomeBackController> heldWelcome(welcome);
    welcome->OnClickCollect();
    // An error reply ends the claim without granting anything. The popup stays and is ready for
    // another tap, so a second claim goes out and books the reward.
    ASSERT_TRUE(AnswerClaim(R"({"type":"S2CClaimRewards","errorCode":7})"));
    Advance(1);
    EXPECT_TRUE(heldWelcome);
    EXPECT_EQ(closed, 0);
    welcome->OnClickCollect();
    EXPECT_EQ(Claims(), 2u) << "a retry is allowed";
    ASSERT_TRUE(AnswerClaim(ClaimReply(3)));
    Advance(5);
    EXPECT_EQ(closed, 1);

    // The same error closes this popup at once and calls back. The balance stays at the 1100 left
    // by the welcome-back reward.
    auto* beginner = QKBeginnerRewardController::createAndPopup(
        MakeReward(4, Reward::RewardReason::BeginnerReward), [this] { ++closed; });
    beginner->OnClickCollect();
    ASSERT_TRUE(AnswerClaim(R"({"type":"S2CClaimRewards","errorCode":7})"));
    Advance(1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Coins(), 1100);
}

TEST_F(RewardPopupsTest, LinksOfCompensationAndMigrationOpenOnlyWhenAllowed) {
    auto* compensate = QKCompensateController::createAndPopup(
        MakeReward(
            12, Reward::RewardReason::Compensate,
            R"({"title":"Sorry","content":"We fixed it.","url":"https://tolvaro.invalid/help"})"),
        [this] { ++closed; });
    ASSERT_NE(compensate, nullptr);
    EXPECT_EQ(compensate->title->text, "Sorry");
    // A short text must not shrink the popup below its minimum height.
    EXPECT_GE(compensate->node().transform().size.y, QKCompensateController::kMinHeight);
    compensate->OnClickCollect();
    EXPECT_EQ(Claims(), 0u) << "a compensation with a link opens it instead of claiming";
    // The platform layer records its calls, so an opened link can be counted without leaving the
    // test.
    ASSERT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u);
    compensate->Close();

    auto* migration = QKMigrationController::createAndPopup(
        MakeReward(
            13, Reward::RewardReason::Migration,
            R"({"packageName":"other.app","content":"Move","url":"http://tolvaro.invalid/m?a"})"),
        [this] { ++closed; });
    // This url differs from an accepted one in its scheme, http instead of https. The count of
    // opened links stays at the one from the compensation, and the tap does not fall back to
    // claiming.
    migration->OnClickCollect();
    EXPECT_EQ(sdk::PlatformApps::Instance().Calls().CallsOf("PlatformApps", "OpenURL").size(), 1u)
        << "plain HTTP is not opened";
    EXPECT_EQ(Claims(), 0u);
}

}  // namespace
}  // namespace tolvaro
