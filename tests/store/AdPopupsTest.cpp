/*
 * Drives the ad reward popup, and the offers that lead to it, with hand-delivered SDK callbacks,
 * scripted server replies and manually advanced time. Fill makes a video ready, AdManager or an
 * offer shows it, and Play delivers its callbacks; a rewarded result opens QKAdRewardController,
 * whose collect sends the claim that Reply answers. The tests count claims, credited spins and
 * runs of the continuation handed from popup to popup. Expected values such as 10 spins, ad id 1
 * and island 3 come from AdConfigReply and the AdTest setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/Node.h"
#include "engine/ui/Widgets.h"
#include "store/AdTestSupport.h"
#include "store/ads/QKAdRewardController.h"
#include "store/ads/QKMoreCoinController.h"
#include "store/ads/QKMoreSpinController.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

using testing::kClaimAd;
using testing::kCoinUnit;
using testing::kSpinUnit;
using Callback = sdk::AdMediation::Callback;

// Builds a successful claim answer with a single item, so ClaimReply(2, 25) pays 25 of item type
// 2, the type AdConfigReply gives the spin slot.
std::string ClaimReply(int type, int count) {
    return R"({"type":"S2CClaimAdReward","errorCode":0,"items":[{"itemType":)" +
           std::to_string(type) + R"(,"itemCount":)" + std::to_string(count) + "}]}";
}

class AdPopupsTest : public testing::AdTest {
  protected:
    // A spin video shown and paid; its close action opens the reward popup as the buttons do.
    QKAdRewardController* WatchSpinVideo(std::function<void()> then = nullptr) {
        // The unit has to be loaded before the show request, and the callbacks have to be played
        // after it. The result callback writes to the local opened by reference, so it must run
        // inside Play; without a reward the helper returns null.
        Fill(kSpinUnit);
        QKAdRewardController* opened = nullptr;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used
        // in a function that returns a value. Callers check the pointer instead.
        EXPECT_TRUE(Ads().showRewardVideo(
            RewardAdType::SLOT_SCENE,
            [&opened, then](bool rewarded) {
                if (rewarded)
                    opened = QKAdRewardController::createAndPopup(RewardAdType::SLOT_SCENE, then);
            },
            "slotIcon"));
        Play(kSpinUnit, sdk::AdMediation::WatchedToTheEnd());
        return opened;
    }
    template <class T>
    bool IsOpen() const {
        return UIManager::Instance().ExistsUI<T>();
    }
    int Spins() const { return HProfileManager::Instance().Spins(); }
};

TEST_F(AdPopupsTest, TheRewardIsClaimedByItsSlotAndImpressionOnceAndTheServersItemsArePaid) {
    int next = 0;
    QKAdRewardController* popup = WatchSpinVideo([&] { ++next; });
    ASSERT_NE(popup, nullptr);
    // One frame runs before the popup's sprites and label are read.
    Step(0);
    EXPECT_TRUE(popup->spinSprite->node().activeSelf());
    EXPECT_FALSE(popup->coinSprite->node().activeSelf());
    EXPECT_EQ(popup->spinLabel->text, "10");
    const int spins = Spins();

    // Two taps in a row must send a single claim.
    popup->onClickCollect();
    popup->onClickCollect();
    ASSERT_EQ(Sent(kClaimAd), 1u);
    const auto& body = connector->Last(kClaimAd)->body;
    EXPECT_EQ(body.at("adType"), "rewardAd");
    // Slot 1 is the spin slot in AdConfigReply, and StartPlayer(3) put the player on island 3.
    EXPECT_EQ(body.at("adId"), 1);
    EXPECT_EQ(body.at("islandId"), 3);
    EXPECT_EQ(body.at("count"), 1) << "the slot's count, the video just watched included";
    EXPECT_EQ(body.at("impressionId"), json::value(Sdk().Impression(kSpinUnit)));
    // The server pays its own tier, whatever the popup showed.
    ASSERT_TRUE(Reply(kClaimAd, ClaimReply(2, 25)));
    Advance(5);
    // The popup showed 10 but the reply carries 25, so a gain of 25 proves the credit is taken
    // from the reply.
    EXPECT_EQ(Spins(), spins + 25);
    EXPECT_FALSE(IsOpen<QKAdRewardController>());
    EXPECT_EQ(next, 1);
}

TEST_F(AdPopupsTest, AFailedOrLateClaimShowsANoticeAndTheContinuationRunsOnce) {
    struct Case {
        // claims is the number of requests a case may add, and spinsGained the credit expected
        // once its reply has been handled.
        const char* name;
        bool timeOut;
        std::string reply;
        size_t claims;
        int spinsGained;
    };
    const Case cases[] = {
        {"refused", false, R"({"type":"S2CClaimAdReward","errorCode":7004})", 1, 0},
        // The second tap is refused while the first claim may still be answered; its late
        // answer is booked and closes the popup.
        {"late, then paid", true, ClaimReply(2, 10), 1, 10},
        {"paid nothing", false, R"({"type":"S2CClaimAdReward","errorCode":0,"items":[]})", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int next = 0;
        // The cases share one player and one connector, so requests and spins are compared with
        // values taken at the start of each round.
        const size_t before = Sent(kClaimAd);
        const int spins = Spins();
        QKAdRewardController* popup = WatchSpinVideo([&] { ++next; });
        ASSERT_NE(popup, nullptr);
        popup->onClickCollect();
        if (c.timeOut) {
            // Half a second past the timeout with no reply, the notice must be up while the claim
            // itself is still open.
            Advance(QKAdRewardController::kClaimTimeout + 0.5);
            auto* notice = UIManager::Instance().FindUI<NoticeController>();
            ASSERT_NE(notice, nullptr);
            popup->onClickCollect();
            EXPECT_EQ(Sent(kClaimAd), before + 1) << "not before the notice's OK";
            notice->onClickYes();
            // Even after the notice is confirmed, a further tap sends nothing: the total checked
            // below stays at before + 1, and the late reply is booked against the first claim.
            popup->onClickCollect();
        }
        ASSERT_TRUE(Reply(kClaimAd, c.reply));
        Advance(5);
        EXPECT_EQ(Sent(kClaimAd), before + c.claims);
        EXPECT_EQ(Spins(), spins + c.spinsGained);
        EXPECT_FALSE(IsOpen<QKAdRewardController>());
        EXPECT_EQ(next, 1);
        // A notice left over from this round would otherwise be found by the next one, where the
        // timeout case looks for a notice of its own.
        if (auto* notice = UIManager::Instance().FindUI<NoticeController>())
            notice->onClickYes();
        Advance(1);
    }
}

TEST_F(AdPopupsTest, ARewardPopupOfASlotTheServerDoesNotConfigureClosesAndGoesOn) {
    int next = 0;
    // AdConfigReply configures slots 1 to 4, so 9 matches none. The popup is still created, then
    // closes by itself, running the continuation without sending a claim.
    ASSERT_NE(QKAdRewardController::createAndPopup(static_cast<RewardAdType>(9), [&] { ++next; }),
              nullptr);
    Advance(2);
    EXPECT_FALSE(IsOpen<QKAdRewardController>());
    EXPECT_EQ(next, 1);
    EXPECT_EQ(Sent(kClaimAd), 0u);
}

// The more-spins offer from the lack-of-spins queue: every way out runs the queue's next step
// exactly once.
TEST_F(AdPopupsTest, EveryWayOutOfTheOfferRunsItsContinuationOnce) {
    struct Case {
        const char* name;
        bool ready;
        std::vector<Callback> order;  // empty: the close button
        bool rewardPopup;
    };
    // The first case needs a non-empty order, since an empty one would press the close button
    // instead of the video button. It also runs before any other round has filled the unit.
    const Case cases[] = {
        {"no video ready", false, {Callback::Displayed}, false},
        {"closed", true, {}, false},
        {"display failed", true, {Callback::DisplayFailed}, false},
        {"left before the reward", true, {Callback::Displayed, Callback::Hidden}, false},
        {"paid", true, sdk::AdMediation::WatchedToTheEnd(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int next = 0;
        if (c.ready)
            Fill(kSpinUnit);
        auto* popup =
            QKMoreSpinController::createAndPopup(RewardAdType::SLOT_SCENE, [&] { ++next; });
        ASSERT_NE(popup, nullptr);
        Step(0);
        if (c.order.empty()) {
            popup->onClose();
        } else {
            popup->onClick();
            Play(kSpinUnit, c.order);
        }
        // The case that is hidden without a reward is settled only after the grace period, so
        // every case waits past it before the outcome is checked.
        Advance(AdManager::kRewardGraceSeconds + 0.5);
        EXPECT_FALSE(IsOpen<QKMoreSpinController>());
        EXPECT_EQ(IsOpen<QKAdRewardController>(), c.rewardPopup);
        // With a paid video the offer is gone but the queue must not move on yet; next stays 0
        // until the reward popup has been collected and its claim answered.
        if (c.rewardPopup) {
            EXPECT_EQ(next, 0) << "the reward popup took the continuation over";
            UIManager::Instance().FindUI<QKAdRewardController>()->onClickCollect();
            ASSERT_TRUE(Reply(kClaimAd, ClaimReply(2, 10)));
            Advance(5);
        }
        EXPECT_EQ(next, 1);
        // A second look one second later catches a continuation that runs again after a delay.
        Advance(1);
        EXPECT_EQ(next, 1);
    }
}

TEST_F(AdPopupsTest, AVideoWatchedTwiceInARowFromTheOfferIsClaimedTwiceAndNoMore) {
    const int spins = Spins();
    int next = 0;
    std::vector<std::string> impressions;
    for (int i = 0; i < 2; ++i) {
        Fill(kSpinUnit);
        QKMoreSpinController::createAndPopup(RewardAdType::SLOT_SCENE, [&] { ++next; })->onClick();
        Play(kSpinUnit, sdk::AdMediation::WatchedToTheEnd());
        // The network tells the reward once more: nothing more opens or counts.
        Play(kSpinUnit, {Callback::RewardReceived});
        // The repeated reward callback must not stack a second popup on the first.
        EXPECT_EQ(UIManager::Instance().InstanceCount<QKAdRewardController>(), 1);
        UIManager::Instance().FindUI<QKAdRewardController>()->onClickCollect();
        impressions.push_back(json::Serialize(connector->Last(kClaimAd)->body.at("impressionId")));
        // The slot's count rises with each watched video, 1 and then 2, and both fall in the
        // 10-spin tier, which gives the 20 spins checked at the end.
        EXPECT_EQ(connector->Last(kClaimAd)->body.at("count"), i + 1);
        ASSERT_TRUE(Reply(kClaimAd, ClaimReply(2, 10)));
        Advance(5);
    }
    EXPECT_EQ(Sent(kClaimAd), 2u);
    // Each showing needs its own impression id, as that is what tells two claims for the same slot
    // apart.
    EXPECT_NE(impressions[0], impressions[1]);
    EXPECT_EQ(Spins(), spins + 20);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(Ads().getRewardAdSlot(RewardAdType::SLOT_SCENE)->getWatchCount(), 2);
}

TEST_F(AdPopupsTest, TheOffersShowTheNextVideosTier) {
    auto* spin = QKMoreSpinController::createAndPopup(RewardAdType::SLOT_SCENE, nullptr);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->contentLabel->text,
              LocaleManager::LFormat("ad_count_spins", std::string("10")));
    spin->onClose();
    // Setting the count to 2 makes the next video the third of the day. That falls in the tier
    // starting at 3, so the offer shows 8000 coins instead of 5000.
    Ads().getRewardAdSlot(RewardAdType::ISALND_SCENE)->watchCount = 2;
    auto* coin = QKMoreCoinController::createAndPopup(RewardAdType::ISALND_SCENE, nullptr);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->contentLabel->text,
              LocaleManager::LFormat("ad_count_coins",
                                     "<color=#FEED23>+" + Util::formatNumber(8000) + "</color>"));
    coin->onClose();
    Advance(1);
}

}  // namespace
}  // namespace tolvaro
