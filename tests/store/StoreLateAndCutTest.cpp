/*
 * Puts store requests through two kinds of trouble, an answer that comes after the time-out and a
 * connection that drops while the request is open. A table gives for each case how the request
 * starts, what the server replies and what the player should end up with, and one loop plays every
 * case on a freshly set up fixture. Answers are given twice, so the totals also show that nothing
 * is booked a second time. Requests are counted over all connections, because one that goes again
 * does so on a new connection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cards/QKCardGetPopupController.h"
#include "model/ChestProduct.h"
#include "net/NetConnection.h"
#include "sdk/PurchaseService.h"
#include "store/AdTestSupport.h"
#include "store/MultiTiersPackIntroduceController.h"
#include "store/PackCellBase.h"
#include "store/PackTestSupport.h"
#include "store/QKStoreRewardController.h"
#include "store/ads/QKAdRewardController.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

using Purchase = sdk::PurchaseService;

constexpr const char* kCoins1 = "com.quillory.velmorastin.coins1";
constexpr const char* kBuyChest = "logic.logicHandler.buyChest";

// The store's state-changing requests over the fake connection, each answered after its
// time-out or cut by a connection that drops and comes back within the second.
class StoreLateAndCutTest : public testing::PackTest {
  protected:
    void SetUp() override {
        PackTest::SetUp();
        // SetUp runs once more for each case on the same fixture object, so the count has to be
        // reset here and not just where it is declared.
        ended = 0;
        AdManager::Instance().init();
        ASSERT_TRUE(Reply(testing::kGetAdConfig, testing::AdConfigReply()));
        Step(0);
    }

  public:
    // These starters are public because the table takes their addresses through this class's name,
    // which the test's derived class could not do for protected members.
    void BuyCoins() {
        Purchase::Instance().SetListedProduct({kCoins1, "1 €", "Coins", 1.09});
        // The outcome is queued ahead, so that it is waiting when buyProduct starts the purchase.
        // The callback does nothing but count, and the test expects that count to stay at zero.
        Purchase::Instance().QueuePurchase(Purchase::Purchased("o-1"));
        ASSERT_TRUE(Store().buyProduct(*Store().getProductById(kCoins1), [this] { ++ended; }));
        Step(0);
    }
    void ClaimVideo() {
        sdk::AdMediation& sdk = sdk::AdMediation::Instance();
        // The unit is reported as loaded before the video is asked for, since showRewardVideo has
        // to return true here.
        sdk.Deliver(sdk::AdMediation::Callback::Loaded, testing::kSpinUnit);
        ASSERT_TRUE(AdManager::Instance().showRewardVideo(
            RewardAdType::SLOT_SCENE,
            [](bool rewarded) {
                if (rewarded)
                    QKAdRewardController::createAndPopup(RewardAdType::SLOT_SCENE, nullptr);
            },
            "slotIcon"));
        // A step after each callback lets the game handle them one at a time and in order. The
        // reward popup must exist by the end of the loop, because collecting from it is part of
        // the start.
        for (auto c : sdk::AdMediation::WatchedToTheEnd()) {
            sdk.Deliver(c, testing::kSpinUnit);
            Step(0);
        }
        auto* popup = UIManager::Instance().FindUI<QKAdRewardController>();
        ASSERT_NE(popup, nullptr);
        popup->onClickCollect();
    }
    void BuyChest() { Store().chestPurchases().buyCardChest(Store().getChestProducts()[0].id); }
    void ClaimFreeTier() {
        // The first tier costs nothing, so clicking its button sends a claim over kClaimRoute
        // instead of starting a purchase. Products and bundle have to be in place before the popup
        // is shown.
        testing::AddTierProducts({0, 499});
        testing::WritePackBundle();
        testing::OpenPack({1, 1}, 0, {}).showIntroducePopup(nullptr);
        auto* popup = UIManager::Instance().FindUI<MultiTiersPackIntroduceController>();
        ASSERT_NE(popup, nullptr);
        popup->cellAt(0)->onClickBuy();
    }

    // Both pushes carry the same order id, and the case expects 5000 coins from the two together.
    void PushGrantTwice() {
        PushGrant(testing::GrantPush("o-1", "coins1"));
        PushGrant(testing::GrantPush("o-1", "coins1"));
    }

  protected:
    // The connection drops and the relogin is answered within the second.
    void QuickRelogin() {
        connector->RaiseState(NetWorkState::DISCONNECTED);
        Advance(0.2);
        testing::FakeNetConnection& next = network.Last();
        // The client must have opened another connection by itself. From the end of this method
        // on, connector means the new one, so later answers no longer reach the dropped one.
        ASSERT_NE(&next, connector);
        next.BringUp();
        const auto* login = next.Last("connector.entryHandler.login");
        ASSERT_NE(login, nullptr);
        next.Answer(login->id, Obj(R"({"type":"S2CLogin","reconnect":1,
            "serverTime":1767225600000,"profile":{"_id":"p1","island":{"id":3,"name":"isle3"}}})"));
        connector = &next;
        Advance(0.5);
    }
    // Looking at the current connection alone would miss the first send of a request that was cut.
    size_t SentOnEveryConnection(const std::string& route) const {
        size_t n = 0;
        for (const auto& c : network.made)
            for (const auto& r : c->requests)
                n += r.route == route;
        return n;
    }
    // Four rounds of six seconds give popups that appear one after another time to show. A round
    // without a popup just lets time pass.
    void CollectStoreRewards() {
        for (int i = 0; i < 4; ++i) {
            if (auto* popup = UIManager::Instance().FindUI<QKStoreRewardController>())
                popup->onCollect();
            Advance(6);
        }
    }

    int ended = 0;
};

TEST_F(StoreLateAndCutTest, ALateAnswerIsBookedOnceQuietlyAndACutRequestEndsOrGoesAgainOnce) {
    struct Case {
        const char* name;
        std::function<void(StoreLateAndCutTest&)> start;
        std::string route;
        double timeout;
        bool cut;  // else answered after its time-out
        std::string reply;
        std::function<void(StoreLateAndCutTest&)> afterReply;
        // Counts the first send too, so 2 means that the request went again once.
        size_t sends;
        bool presented;  // the goods are presented (in time, after a resend)
        bool notice;     // the player is told that it brought nothing
        // Coins and spins are changes from the start of the case, not balances, and so the chest
        // has -500.
        int64_t coins;
        int64_t spins;
        int32_t tierIndex;
    };
    const std::string ack = R"({"type":"S2CGrantProduct","errorCode":0,"orderId":"o-1"})";
    const std::string chest = R"({"type":"S2CBuyChest","costCoins":500,"coins":500,
        "chest":{"itemType":100,"itemCount":1}})";
    const std::string spins = R"({"type":"S2CClaimAdReward","errorCode":0,
        "items":[{"itemType":2,"itemCount":10}]})";
    // Tier 0 pays 1000 coins and moves the record to tier 1, which is where the late case's 1000
    // and 1 come from.
    const std::string tier = testing::TierGrant("", 0, 1, {1});
    // A cut splits the requests in two groups. The paid order and the video reward are sent again
    // after the relogin and present their goods, while the chest and the free tier end with a
    // notice and change nothing. Late answers are booked in every case that has one, but without
    // showing the goods.
    const Case cases[] = {
        {"a paid order cut goes again after the relogin, without a notice",
         &StoreLateAndCutTest::BuyCoins, testing::kGrantRoute, StoreManager::kGrantTimeout, true,
         ack, &StoreLateAndCutTest::PushGrantTwice, 2, true, false, 5000, 0, 0},
        {"a video reward answered late", &StoreLateAndCutTest::ClaimVideo, testing::kClaimAd,
         AdManager::kClaimTimeout, false, spins, nullptr, 1, false, false, 0, 10, 0},
        {"a video reward cut goes again after the relogin", &StoreLateAndCutTest::ClaimVideo,
         testing::kClaimAd, AdManager::kClaimTimeout, true, spins, nullptr, 2, true, false, 0, 10,
         0},
        {"a chest bought late", &StoreLateAndCutTest::BuyChest, kBuyChest,
         ChestPurchases::kRequestTimeout, false, chest, nullptr, 1, false, false, -500, 0, 0},
        {"a chest purchase cut ends at once", &StoreLateAndCutTest::BuyChest, kBuyChest,
         ChestPurchases::kRequestTimeout, true, chest, nullptr, 1, false, true, 0, 0, 0},
        {"a free tier answered late", &StoreLateAndCutTest::ClaimFreeTier, testing::kClaimRoute,
         FreeTierClaims::kClaimTimeout, false, tier, nullptr, 1, false, false, 1000, 0, 1},
        {"a free tier claim cut ends at once", &StoreLateAndCutTest::ClaimFreeTier,
         testing::kClaimRoute, FreeTierClaims::kClaimTimeout, true, tier, nullptr, 1, false, true,
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once before this body and will call TearDown once
        // after it, so each case tears down first to keep the calls in pairs.
        TearDown();
        SetUp();
        HProfileManager& profile = HProfileManager::Instance();
        const int64_t coins = profile.Coins();
        const int64_t spinsBefore = profile.Spins();
        const size_t earlier = SentOnEveryConnection(c.route);  // by the cases before
        c.start(*this);
        // The count goes on from the cases before, so the number sent earlier is taken off to
        // leave this case's own.
        ASSERT_EQ(SentOnEveryConnection(c.route) - earlier, 1u);
        if (c.cut) {
            QuickRelogin();
        } else {
            // Half a second past the limit the player has been told of the time-out. That notice
            // is closed here, so that the check further down sees just a notice raised by the
            // answer or the cut.
            Advance(c.timeout + 0.5);
            EXPECT_NE(UIManager::Instance().FindUI<NoticeController>(), nullptr);
            UIManager::Instance().CloseUI<NoticeController>();
            Advance(0.5);
        }
        EXPECT_EQ(SentOnEveryConnection(c.route) - earlier, c.sends);
        // Answered twice: the second answer changes nothing.
        if (const auto* sent = connector->Last(c.route)) {
            // After a cut this looks at the new connection, where a request that was not sent
            // again has no entry. It then gets no answer, and its case expects no gain. The entry
            // has to survive the first answer, because its id is read again for the second.
            connector->AnswerKeeping(sent->id, Obj(c.reply));
            connector->AnswerKeeping(sent->id, Obj(c.reply));
        }
        Step(0);
        // For the paid order the reply is an acknowledgement without goods; the coins come with
        // the pushed grants.
        if (c.afterReply)
            c.afterReply(*this);
        // Late goods must not start a reward effect or open a reward popup.
        if (!c.presented) {
            EXPECT_EQ(EffectManager::Instance().RunningRewardRuns(), 0u);
            EXPECT_EQ(UIManager::Instance().FindUI<QKStoreRewardController>(), nullptr);
            EXPECT_EQ(UIManager::Instance().FindUI<QKCardGetPopupController>(), nullptr);
        }
        EXPECT_EQ(UIManager::Instance().FindUI<NoticeController>() != nullptr, c.notice);
        UIManager::Instance().CloseUI<NoticeController>();
        // Reward popups are collected, and their effects get time to finish, before the totals are
        // compared.
        CollectStoreRewards();
        EXPECT_EQ(profile.Coins() - coins, c.coins);
        EXPECT_EQ(profile.Spins() - spinsBefore, c.spins);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(ui->Overlay(), 0);
        EXPECT_EQ(Store().unfinishedOrders(), 0u);
        EXPECT_EQ(UIManager::Instance().FindUI<QKAdRewardController>(), nullptr);
        // Cases that open no pack find no activity; the cast then gives null and their tier index
        // goes unchecked.
        if (auto* pack = dynamic_cast<MultiTiersPackActivity*>(
                ActivityManager::Instance().getActivity(testing::kPackId))) {
            EXPECT_EQ(pack->getTierIndex(), c.tierIndex);
        }
        // Waits one second beyond the default window for late answers, then counts again to catch
        // a resend that would come only after it.
        Advance(RequestRules{}.lateWindowSec + 1);
        EXPECT_EQ(SentOnEveryConnection(c.route) - earlier, c.sends) << "nothing goes again later";
    }
}

}  // namespace
}  // namespace tolvaro
