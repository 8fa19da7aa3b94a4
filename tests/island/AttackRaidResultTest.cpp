/*
 * Drives the result card of an attack or raid through its texts, buttons and timings without a
 * live server. A test builds a result, hands it to Show, moves time on with Advance and presses
 * buttons through Tap. It then reads the card's texts, the count of leave callbacks and the
 * recorded share and analytics calls. The card pointer and the leave counter sit in the fixture,
 * so a second Show in one test replaces the pointer while the counter runs on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Node.h"
#include "engine/ui/Input.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "island/BattlePassShareSupport.h"
#include "island/IslandServices.h"
#include "island/QKAttackRaidResultController.h"
#include "model/ShareRecordParam.h"
#include "sdk/SocialNetwork.h"
#include "slot/SlotServices.h"
#include "support/HeldAnalytics.h"
#include "support/NetTestSupport.h"
#include "ui/AudioManager.h"
#include "ui/RichText.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// Amounts are given per unit of bet and the card multiplies them: 310 coins with 10 extra at bet 3
// end up as 930 (+30).
AttackRaidResult Result(bool attack, bool succeeded, int64_t coins, int64_t extra, int64_t boom,
                        int32_t bet, std::string name = "Neighbour") {
    return {attack, succeeded, coins, extra, boom, bet, std::move(name)};
}

class AttackRaidResultTest : public testing::NetTest {
  protected:
    // The locale is initialised before a card is built, because the tests compare whole localised
    // sentences.
    void SetUp() override {
        NetTest::SetUp();
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
    }
    // The UI goes down first, while the managers its cards draw on still exist, and the base
    // fixture last. The service tables are emptied so that hooks set in one test do not reach the
    // next.
    void TearDown() override {
        UIManager::DestroySelf();
        ActivityManager::Release();
        ResManager::Release();
        AudioManager::Release();
        LocaleManager::Release();
        islandServices() = {};
        slotServices() = {};
        NetTest::TearDown();
    }
    // The callback handed to the card raises the leave counter, which is how the tests see that
    // the card has finished. Tap works on the card kept here, so Show has to come first.
    QKAttackRaidResultController& Show(const AttackRaidResult& r) {
        card = QKAttackRaidResultController::createAndShow(r, [this] { ++left; });
        EXPECT_NE(card, nullptr);
        return *card;
    }
    // Both faces of the card hold an OkButton, so the path starts at the face now showing. False
    // means that the button was not found or did not take the press.
    bool Tap(const char* button) {
        const std::string face = card->ShareShown() ? "ShareNode/" : "NormalNode/";
        Node* n = card->node().Find(face + button);
        return n && Input::Tap(*n);
    }
    // Builds the expected rich text of an amount: the sum in the given colour, then the extra in
    // brackets in its own colour, or no brackets when the extra is empty.
    static std::string Coins(const std::string& amount, const std::string& extra = {},
                             std::string_view color = "FEED23") {
        std::string s = RichText::Colored(color, amount);
        if (!extra.empty())
            s += " <color=#52FDFF>(+" + extra + ")</color>";
        return s;
    }
    // Puts the name in unescaped, so it suits plain names only; the markup test compares with
    // RichText::Escape instead.
    static std::string Name(const std::string& name) {
        return "<color=#E58AFF>" + name + "</color>";
    }

    QKAttackRaidResultController* card = nullptr;
    int left = 0;
};

TEST_F(AttackRaidResultTest, ShareBadgeAndTextsForEachOutcome) {
    struct Case {
        AttackRaidResult result;
        bool share;
        bool badge;
        std::string first, second;  // once the card has settled
    };
    // A successful result shows the share face and a blocked attack the normal one. The raid at
    // bet 3 has no badge, while the attack at bet 3 has one.
    const std::vector<Case> cases = {
        {Result(true, true, 1000, 200, 0, 1), true, false,
         "You hit " + Name("Neighbour") + "'s island!",
         "You won " + Coins("1,000", "200") + " coins!"},
        {Result(true, false, 300, 0, 0, 3), false, true,
         Name("Neighbour") + "'s shield blocked your attack!",
         "You still won " + Coins("900") + " coins."},
        {Result(false, true, 310, 10, 0, 3), true, false,
         "You dug up " + Coins("930", "30") + " coins", "from " + Name("Neighbour") + "'s island!"},
        // A bet of 0 is a bet of 1: no badge, nothing multiplied.
        {Result(true, true, 500, 0, 0, 0), true, false,
         "You hit " + Name("Neighbour") + "'s island!", "You won " + Coins("500") + " coins!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        QKAttackRaidResultController& r = Show(c.result);
        EXPECT_EQ(r.ShareShown(), c.share);
        EXPECT_EQ(r.node().Find("ShareNode")->activeSelf(), c.share);
        EXPECT_EQ(r.node().Find("NormalNode")->activeSelf(), !c.share);
        EXPECT_EQ(r.BetBadgeShown(), c.badge);
        if (c.badge) {
            EXPECT_EQ(r.BetBadgeText(), "WIN x3");
        }
        EXPECT_EQ(r.bet, std::max(c.result.bet, 1));
        // Outlasts the count-up, which ends 1.8 s after the card appears.
        Advance(2.0);
        EXPECT_EQ(r.FirstText(), c.first);
        EXPECT_EQ(r.SecondText(), c.second);
        EXPECT_TRUE(Tap("OkButton"));
        // Lets the hide finish, so that this card's callback has run before the next card is
        // shown.
        Advance(0.5);
    }
    EXPECT_EQ(left, static_cast<int>(cases.size()));
}

TEST_F(AttackRaidResultTest, AnAttackCountsUpToTheBetAndOkLeavesOnceAfterTheHide) {
    QKAttackRaidResultController& r = Show(Result(true, true, 1000, 200, 0, 5));
    EXPECT_TRUE(r.BetBadgeShown());
    EXPECT_EQ(r.BetBadgeText(), "WIN x5");
    // Per bet unit first; the count starts 1.3 s in and takes 0.5 s.
    EXPECT_EQ(r.SecondText(), "You won " + Coins("1,000", "200") + " coins!");
    // At 1.55 s the count is half done: the factor has gone from 1 to 3 on its way to 5, which
    // gives 3,000 and 600.
    Advance(1.3 + 0.25);
    EXPECT_EQ(r.SecondText(), "You won " + Coins("3,000", "600") + " coins!");
    Advance(0.3);
    EXPECT_EQ(r.SecondText(), "You won " + Coins("5,000", "1,000") + " coins!");

    EXPECT_TRUE(Tap("OkButton"));
    // The button still takes the press, but the second one must not lead to a second leave
    // callback.
    EXPECT_TRUE(Tap("OkButton"));  // closing already
    EXPECT_FALSE(r.BetBadgeShown());
    // The callback waits for the hide: not yet after 0.25 s, done by 0.35 s, and not repeated in
    // the second that follows.
    Advance(0.25);
    EXPECT_EQ(left, 0);
    Advance(0.1);
    EXPECT_EQ(left, 1);
    Advance(1.0);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(UIManager::Instance().ExistsUI<QKAttackRaidResultController>());
    // Showing the share face is enough for share_show; the player left with OK.
    const auto names = testing::HeldAnalyticsNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "share_show"), names.end());
}

TEST_F(AttackRaidResultTest, OkDuringTheCountUpShowsTheFinalCoinsAtOnce) {
    QKAttackRaidResultController& r = Show(Result(true, true, 1000, 0, 0, 4));
    // Only 0.1 s into the count, so the text would still be well short of 4,000 if OK did not jump
    // to the end.
    Advance(1.4);
    EXPECT_TRUE(Tap("OkButton"));
    EXPECT_EQ(r.SecondText(), "You won " + Coins("4,000") + " coins!");
    Advance(1.0);
    EXPECT_EQ(left, 1);
}

TEST_F(AttackRaidResultTest, TheCoinBoomFliesInWhileItsEventIsOpen) {
    testing::OpenEvent(20, 20, "coin_boom");
    // Without the bonus the text reads 2 x 300 = 600; once the icon lands it reads 2 x (300 + 40)
    // = 680 in another colour.
    QKAttackRaidResultController& r = Show(Result(false, true, 300, 0, 40, 2));
    EXPECT_EQ(r.FirstText(), "You dug up " + Coins("600") + " coins");
    Advance(0.5);  // the show animation has ended; the icon is on its way
    ASSERT_NE(r.node().Find("AnimNode/CoinBoomIcon"), nullptr);
    Advance(0.6);
    EXPECT_EQ(r.node().Find("AnimNode/CoinBoomIcon"), nullptr);
    EXPECT_EQ(r.FirstText(), "You dug up " + Coins("680", {}, "FFA30E") + " coins");
    EXPECT_TRUE(Tap("OkButton"));
    Advance(0.5);

    // Without the event the bonus is left out of the texts.
    testing::CloseEvent(20);
    QKAttackRaidResultController& plain = Show(Result(false, true, 300, 0, 40, 2));
    Advance(2.0);
    EXPECT_EQ(plain.FirstText(), "You dug up " + Coins("600") + " coins");
}

TEST_F(AttackRaidResultTest, AnotherPlayersNameNeverBecomesMarkup) {
    const std::string name = "<color=#FF0000>Evil</color><size=99>";
    QKAttackRaidResultController& r = Show(Result(true, true, 1, 0, 0, 1, name));
    const std::string first = r.FirstText();
    EXPECT_EQ(first.find("<color=#FF0000>"), std::string::npos) << first;
    EXPECT_EQ(first.find("<size"), std::string::npos) << first;
    // The name must still be there in escaped form, so dropping it altogether would not pass.
    EXPECT_NE(first.find(RichText::Escape(name)), std::string::npos) << first;
}

// Follows the order of a share: request to the server, its reply, the record for the battle pass,
// the link, and last the leave callback.
TEST_F(AttackRaidResultTest, ShareCountsForTheBattlePassThenSharesAndLeaves) {
    testing::FakeNetConnection& connector = LoginGuest();
    testing::BattlePassRuns();
    std::vector<int32_t> passes;
    const ScopedConnection records = testing::KeepShareRecords(passes);
    sdk::SocialNetwork::ShareResult posted;
    posted.postId = "post-1";
    sdk::SocialNetwork::Instance().QueueShare(posted);
    // Asks for the recorded calls anew at each use, so the same check serves before and after the
    // reply.
    auto shares = [] {
        return sdk::SocialNetwork::Instance().Calls().CallsOf("SocialNetwork", "ShareLink");
    };
    Show(Result(false, true, 100, 0, 0, 1));
    EXPECT_TRUE(Tap("ShareButton"));
    EXPECT_TRUE(Tap("ShareButton"));  // one request at a time
    const auto* sent = connector.Last("logic.socialHandler.share");
    ASSERT_NE(sent, nullptr);
    // The link has to wait for the server's reply.
    EXPECT_TRUE(shares().empty());
    connector.Answer(
        sent->id, Obj(R"({"type":"S2CShare","activityData":[{"activityId":7,"activityType":3}]})"));
    Step(0);
    // The record carries the reply's activityId, 7, and not its activityType, 3.
    EXPECT_EQ(passes, std::vector<int32_t>{7});
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_TRUE(
        std::string(shares()[0].args.at("contentUrl").as_string()).ends_with("raid_share.html"));
    // The link is out, yet the card is still hiding and has not called back.
    EXPECT_EQ(left, 0);
    Advance(0.5);
    EXPECT_EQ(left, 1);
    const auto names = testing::HeldAnalyticsNames();
    for (const char* event : {"share_show", "share_click", "share_end"})
        EXPECT_NE(std::find(names.begin(), names.end(), event), names.end()) << event;
}

TEST_F(AttackRaidResultTest, AShareTimeOutStillShares) {
    LoginGuest();
    testing::BattlePassRuns();
    Show(Result(true, true, 100, 0, 0, 1));
    EXPECT_TRUE(Tap("ShareButton"));
    // No answer is given to the request, so only the time-out can move the card on; the extra half
    // second covers the hide.
    Advance(QKAttackRaidResultController::kShareTimeout + 0.5);
    EXPECT_EQ(sdk::SocialNetwork::Instance().Calls().CallsOf("SocialNetwork", "ShareLink").size(),
              1u);
    EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace tolvaro
