/*
 * Follows paid orders from the platform's purchase service through the store to the server and
 * back, with the connection failing at different points. A purchase sends its order to the grant
 * route; the server's acknowledgement or its grant message then finishes the order with the
 * platform, and the grant brings the coins. Until then the order is kept in the player's local
 * storage and by the platform, and is sent again at a reconnect or the next start. The tests check
 * that each order is finished and credited exactly once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreTestSupport.h"
#include "store/UnfinishedOrders.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

using testing::kGrantRoute;
using Purchase = sdk::PurchaseService;

// These ids must match entries of StoreReply, since Buy dereferences what getProductById returns.
constexpr const char* kCoins1 = "com.quillory.velmorastin.coins1";
constexpr const char* kCoins2 = "com.quillory.velmorastin.coins2";

// An acknowledgement carries no items: it settles the order with the platform, while the coins
// wait for the pushed grant.
std::string Ack(const std::string& orderId) {
    return R"({"type":"S2CGrantProduct","errorCode":0,"orderId":")" + orderId + R"("})";
}

// Paid orders through the platform's stand-in, the real store and the fake connection.
class UnfinishedOrdersTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        Platform().SetListedProduct({kCoins1, "1 €", "Coins", 1.09});
        Platform().SetListedProduct({kCoins2, "5 €", "Coins", 5.49});
    }
    static Purchase& Platform() { return Purchase::Instance(); }
    // The platform's result is queued before buyProduct asks for it, and the step then lets the
    // order travel on. The callback counts purchases that ended without a grant. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void Buy(const char* productId, const std::string& orderId) {
        Platform().QueuePurchase(Purchase::Purchased(orderId));
        ASSERT_TRUE(Store().buyProduct(*Store().getProductById(productId), [this] { ++ended; }));
        Step(0);
    }
    // The order ids sent to the server's purchase route, in order.
    std::vector<std::string> SentOrders() const {
        // Repeats are kept on purpose: an order sent twice appears as two equal ids, which is how
        // the tests detect a resend.
        std::vector<std::string> ids;
        for (const auto& r : connector->requests)
            if (r.route == kGrantRoute)
                ids.emplace_back(r.body.at("orderId").as_string());
        return ids;
    }
    void Raise(std::string_view key) {
        EventManager::Instance().TriggerEvent(key);
        Step(0);
    }
    void CollectAll() {
        // A new popup may follow the one just collected, so the search is repeated after time has
        // passed. The loop ends only when no popup is found.
        while (auto* popup = UIManager::Instance().FindUI<QKStoreRewardController>()) {
            popup->onCollect();
            Advance(6);
        }
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }

    int ended = 0;
};

TEST_F(UnfinishedOrdersTest, AnOrderWhoseRecordTimedOutIsSentAgainAtReconnectAndCreditedOnce) {
    Buy(kCoins1, "o-1");
    ASSERT_EQ(SentOrders(), std::vector<std::string>{"o-1"});
    // One past the timeout ends the purchase for the buyer, yet the order stays stored and
    // unfinished at the platform, because the player has paid.
    Advance(StoreManager::kGrantTimeout + 1, 1);
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Store().unfinishedOrders(), 1u);
    EXPECT_TRUE(LocalStorage::HasKey(UnfinishedOrders::kStorageKey, LocalStorage::Scope::Player));
    EXPECT_TRUE(Platform().Finished().empty());

    Raise(EventManager::Keys::OnReconnectSuccess);
    ASSERT_EQ(SentOrders(), (std::vector<std::string>{"o-1", "o-1"}));
    // The resend needs the purchase token as well as the order id, so the stored record must have
    // kept it.
    EXPECT_EQ(connector->Last(kGrantRoute)->body.at("purchaseToken"), "token-o-1");
    Raise(EventManager::Keys::OnReconnectSuccess);  // already on its way: not sent twice
    EXPECT_EQ(SentOrders().size(), 2u);
    ASSERT_TRUE(Reply(kGrantRoute, Ack("o-1")));
    // The acknowledgement alone closes the order: the platform is told, the count drops to 0 and
    // the storage key is removed, not left behind empty.
    EXPECT_EQ(Platform().Finished(), std::vector<std::string>{"o-1"});
    EXPECT_EQ(Store().unfinishedOrders(), 0u);
    EXPECT_FALSE(LocalStorage::HasKey(UnfinishedOrders::kStorageKey, LocalStorage::Scope::Player));

    PushGrant(testing::GrantPush("o-1", "coins1"));
    CollectAll();
    // One grant adds 5000 to the starting balance; crediting it twice would give 11000.
    EXPECT_EQ(Coins(), 6000);
    Raise(EventManager::Keys::OnReconnectSuccess);
    EXPECT_EQ(SentOrders().size(), 2u);  // acknowledged: never sent again
    EXPECT_EQ(ended, 1);
}

TEST_F(UnfinishedOrdersTest, AnOrderCaughtByADroppedConnectionIsSentAgainAfterARestart) {
    // Set before the purchase, so the first attempt never reaches the request log.
    connector->disconnected = true;
    Buy(kCoins1, "o-2");
    Step(0);
    EXPECT_TRUE(SentOrders().empty());
    EXPECT_TRUE(Store().purchaseInProgress()) << "the order waits for a relogin";
    Advance(StoreManager::kGrantTimeout + 1, 1);
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Platform().Unfinished().size(), 1u);

    // The game restarts; the settings store and the platform both still hold the order.
    StoreManager::Release();
    ASSERT_TRUE(LocalStorage::HasKey(UnfinishedOrders::kStorageKey, LocalStorage::Scope::Player));
    connector->disconnected = false;
    Store().initSoreData(islandId);  // as the login asks for it
    Step(0);
    ASSERT_TRUE(Reply(testing::kGetStore, testing::StoreReply()));
    // Both the local storage and the platform report this order after the restart, but it must go
    // out once, not once for each source.
    ASSERT_EQ(SentOrders(), std::vector<std::string>{"o-2"});
    EXPECT_EQ(connector->Last(kGrantRoute)->body.at("productId"), kCoins1);
    ASSERT_TRUE(Reply(kGrantRoute, Ack("o-2")));
    PushGrant(testing::GrantPush("o-2", "coins1"));
    CollectAll();
    EXPECT_EQ(Coins(), 6000);
    EXPECT_EQ(Platform().Finished(), std::vector<std::string>{"o-2"});
    EXPECT_TRUE(Platform().Unfinished().empty());
    EXPECT_EQ(Store().unfinishedOrders(), 0u);
}

TEST_F(UnfinishedOrdersTest, APlatformPurchaseUnknownToTheSettingsStoreIsHandedBackAtStart) {
    // Buying straight from the platform with no listener goes past the store, so no local record
    // is written and only the platform knows the order.
    Platform().QueuePurchase(Purchase::Purchased("o-5"));
    Platform().BuyProduct(kCoins2, nullptr);  // completed while the game was not listening
    Step(0);
    StoreManager::Release();
    Store().initSoreData(islandId);  // the next start
    Step(0);
    // No catalogue reply has been given to the new store, so the order must be handed back without
    // waiting for one.
    ASSERT_EQ(SentOrders(), std::vector<std::string>{"o-5"});
    EXPECT_EQ(connector->Last(kGrantRoute)->body.at("productId"), kCoins2);
    ASSERT_TRUE(Reply(kGrantRoute, Ack("o-5")));
    EXPECT_TRUE(Platform().Unfinished().empty());
}

TEST_F(UnfinishedOrdersTest, AGrantAfterALostAcknowledgementFinishesThePlatformOrderOnce) {
    Buy(kCoins1, "o-3");
    // The server records the order but its acknowledgement is lost: the request times out.
    Advance(StoreManager::kGrantTimeout + 1, 1);
    EXPECT_EQ(Store().unfinishedOrders(), 1u);
    EXPECT_TRUE(Platform().Finished().empty());

    Raise(EventManager::Keys::OnReconnectSuccess);
    ASSERT_EQ(SentOrders(), (std::vector<std::string>{"o-3", "o-3"}));
    // This time the grant comes before the acknowledgement and has to finish the platform order by
    // itself.
    PushGrant(testing::GrantPush("o-3", "coins1"));  // the server had recorded it
    EXPECT_EQ(Platform().Finished(), std::vector<std::string>{"o-3"});
    EXPECT_EQ(Store().unfinishedOrders(), 0u);
    // The resent request is still open, so its late acknowledgement is accepted, but it must not
    // finish the order a second time: the list checked below still holds o-3 once.
    ASSERT_TRUE(Reply(kGrantRoute, Ack("o-3")));
    CollectAll();
    EXPECT_EQ(Coins(), 6000);
    EXPECT_EQ(Platform().Finished(), std::vector<std::string>{"o-3"});
    EXPECT_TRUE(Platform().Unfinished().empty());
}

TEST_F(UnfinishedOrdersTest, AGrantEndsOnlyThePurchaseItNames) {
    Buy(kCoins2, "o-7");
    // The acknowledgement does not end the purchase on screen. It stays in progress, with the
    // overlay up, until its grant arrives.
    ASSERT_TRUE(Reply(kGrantRoute, Ack("o-7")));
    struct Case {
        const char* what;
        std::string grant;
    };
    // Each case differs from o-7 in another way. The second and the last name the same product,
    // coins2, so matching by product alone would end the wrong purchase; the third has no order id
    // and a different product.
    const Case others[] = {
        {"an earlier order of another product", testing::GrantPush("o-6", "coins1")},
        {"an earlier order of the same product", testing::GrantPush("o-4", "coins2")},
        {"no order, another product",
         R"({"type":"S2CPurchaseGrant","errorCode":0,"productId":"com.quillory.velmorastin.coins1",
            "items":[],"iapCount":1,"iapTotal":99})"},
        {"a failed grant of another order",
         R"({"type":"S2CPurchaseGrant","errorCode":7001,"orderId":"o-8",
            "productId":"com.quillory.velmorastin.coins2"})"},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.what);
        PushGrant(c.grant);
        EXPECT_TRUE(Store().purchaseInProgress());
        // The overlay count must stay at 1, or the player could use the store while o-7 is still
        // open.
        EXPECT_EQ(ui->Overlay(), 1);
        EXPECT_EQ(ended, 0);
    }
    PushGrant(testing::GrantPush("o-7", "coins2"));
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(ended, 0);  // granted: its buyer is not told it brought nothing
}

}  // namespace
}  // namespace tolvaro
