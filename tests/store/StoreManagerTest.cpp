/*
 * Drives the store singleton end to end: scripted server replies and pushes go in, and the tests
 * read back requests, waiter results, products, events and coins. The catalogue tests start with
 * no catalogue, so they can watch the first request, its retries and its waiters. The query and
 * grant tests work on a catalogue that is already loaded. A purchase runs from the queued platform
 * result through the grant request and its reply to the pushed grant, and coins move only at that
 * last step. Time moves only when a test calls Advance or Step, so timeouts and offer windows are
 * exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/FirebaseManager.h"
#include "core/LocalStorage.h"
#include "core/LogicSceneStack.h"
#include "model/StoreEventParams.h"
#include "net/messages/StoreMessages.h"
#include "store/QKContactNoticeController.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreTestSupport.h"
#include "support/TestIsolation.h"

namespace tolvaro {
namespace {

using testing::kGetStore;
using testing::kGrantRoute;
using testing::StoreReply;
using Purchase = sdk::PurchaseService;

class StoreCatalogueTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
    }
    void TearDown() override {
        // The store is a singleton, so its waiters, catalogue and retry state would carry over
        // into the next test. It is released before the base fixture takes the player down.
        StoreManager::Release();
        PlayerTest::TearDown();
    }
    static StoreManager& Store() { return StoreManager::Instance(); }
    // The callback holds a reference, so the vector must outlive every call to it. Results are
    // appended rather than overwritten, so comparing with a one-element list checks the value and
    // the number of calls together.
    std::function<void(const std::string&)> Waiter(std::vector<std::string>& heard) {
        return [&heard](const std::string& result) { heard.push_back(result); };
    }
};

TEST_F(StoreCatalogueTest, TwoWaitersShareOneRequestAndEachHearsOnce) {
    int inits = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::StoreManagerInit, [&](IEventParam*) { ++inits; });
    std::vector<std::string> first, second, later;
    Store().getStoreData(3, Waiter(first));
    // A second caller for the same island joins the pending request, which is why the count below
    // stays at 1.
    Store().getStoreData(3, Waiter(second));
    EXPECT_EQ(Sent(kGetStore), 1u);
    EXPECT_EQ(connector->Last(kGetStore)->body.at("islandId"), 3);

    // A failed reply keeps both waiting; the next good one answers each once.
    ASSERT_TRUE(Reply(kGetStore, R"({"type":"S2CGetStore","errorCode":5})"));
    EXPECT_TRUE(first.empty());
    EXPECT_FALSE(Store().isInit());
    // The retry is driven by time, not by the failed reply itself. The extra 0.1 s puts the clock
    // safely past the pause.
    Advance(StoreManager::kRetrySeconds + 0.1);
    EXPECT_EQ(Sent(kGetStore), 2u);
    ASSERT_TRUE(Reply(kGetStore, StoreReply()));
    EXPECT_EQ(first, std::vector<std::string>{"ok"});
    EXPECT_EQ(second, std::vector<std::string>{"ok"});
    // One load raises the event once, although two callers waited and one attempt had failed
    // before it.
    EXPECT_EQ(inits, 1);

    // Loaded: answered at once, nothing sent.
    Store().getStoreData(3, Waiter(later));
    EXPECT_EQ(later, std::vector<std::string>{"ok"});
    EXPECT_EQ(Sent(kGetStore), 2u);
    EXPECT_EQ(Store().getProducts(ItemType::Coin).size(), 4u);
    EXPECT_EQ(Store().getChestProducts().size(), 3u);
    EXPECT_TRUE(Store().getProducts(ItemType::Card).empty());
}

TEST_F(StoreCatalogueTest, AnotherIslandDropsTheWaiterAndUnansweredRequestsEndBounded) {
    std::vector<std::string> island3, island4;
    Store().getStoreData(3, Waiter(island3));
    // A request for another island replaces the pending one. The old waiter is answered with
    // "reset" at once, so its caller is not left waiting for a catalogue that will not come.
    Store().getStoreData(4, Waiter(island4));
    EXPECT_EQ(island3, std::vector<std::string>{"reset"});
    EXPECT_EQ(Sent(kGetStore), 2u);
    // Two requests are out already, one per island. Each pass covers a full timeout plus the retry
    // pause and so adds one: after pass i the total is 2 + i. The last pass has i = kMaxAttempts -
    // 1, which gives 1 + kMaxAttempts: one request for island 3 and kMaxAttempts for island 4.
    for (int i = 1; i < StoreManager::kMaxAttempts; ++i) {
        Advance(StoreManager::kRequestTimeout + StoreManager::kRetrySeconds + 0.5);
        EXPECT_EQ(Sent(kGetStore), 2u + static_cast<size_t>(i));
    }
    // The last allowed attempt times out here. No further request follows, and the waiter hears
    // "error" once instead of at each failed attempt.
    Advance(StoreManager::kRequestTimeout + StoreManager::kRetrySeconds + 0.5);
    EXPECT_EQ(Sent(kGetStore), 1u + StoreManager::kMaxAttempts);
    EXPECT_EQ(island4, std::vector<std::string>{"error"});
    // A further minute shows that no retry is still scheduled after giving up.
    Advance(60);
    EXPECT_EQ(Sent(kGetStore), 1u + StoreManager::kMaxAttempts);
}

class StoreQueriesTest : public testing::StoreTest {};

// The need is the price minus what the player owns. The first two rows share the price 1000 and
// differ only in the owned coins, so they show that the choice follows the missing amount: 600
// goes past boom500 to boom800, while 400 stops at boom500.
TEST_F(StoreQueriesTest, DiscountProductCoversTheNeedOrIsTheLargestOfItsType) {
    struct Case {
        ItemType type;
        int64_t owned, price;
        const char* key;
    };
    const Case cases[] = {
        {ItemType::Coin, 400, 1000, "boom800"},  // need 600
        {ItemType::Coin, 600, 1000, "boom500"},  // need 400
        {ItemType::Coin, 0, 5000, "boom800"},    // above all: the last of its type
        {ItemType::Spins, 0, 0, "boomspins"},
    };
    for (const Case& c : cases) {
        // The owned amount is not an argument of the query. The store reads it from the profile,
        // so it has to be set before the call.
        HProfileManager::Instance().SetCoins(c.owned);
        auto p = Store().getDiscountProduct(c.type, c.price);
        ASSERT_NE(p, nullptr) << c.key;
        EXPECT_EQ(p->productKey, c.key);
    }
    // A type without discount products gives null, unlike a price that is too high, which still
    // gives the largest product. Callers have to check for null.
    EXPECT_EQ(Store().getDiscountProduct(ItemType::Gem, 1), nullptr);
    EXPECT_EQ(Store().getDiscountProducts(ItemType::Coin).size(), 2u);
}

TEST_F(StoreQueriesTest, ProductsAreFoundByIdAndTheLogicSceneKeepsItsBottom) {
    Product* wheel = Store().getProductById("com.quillory.velmorastin.wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->productType, Product::SubStoreType::DailyWheel);
    // The comparison is by pointer: both lookups lead to the same stored object, not to a copy.
    EXPECT_EQ(Store().getDailyWheelProduct("com.quillory.velmorastin.wheel"), wheel);
    EXPECT_EQ(Store().getProductById("nope"), nullptr);
    // Nothing has been pushed yet, so this pop meets the bottom entry and leaves it in place.
    LogicSceneStack::Instance().popLogicScene();
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "spin");
    LogicSceneStack::Instance().pushLogicScene(LogicScene::shop);
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "shop");
    LogicSceneStack::Instance().popLogicScene();
    // The pop before this one removed "shop". This one is surplus and must again leave "spin", so
    // unbalanced pops cannot empty the stack.
    LogicSceneStack::Instance().popLogicScene();
    EXPECT_EQ(LogicSceneStack::Instance().getLogicScene(), "spin");
}

// With the range [3,-1] the lower end counts as inside, so island 2 fails and 3 passes. The -1
// acts as an upper end of 9999: that island still passes and 10000 does not. The last row lies
// inside the range, so it fails through iapTotal alone.
TEST_F(StoreQueriesTest, FirstChargeFollowsTheIslandRangeUntilThePlayerBuys) {
    auto reply = QKS2CGetStore::Create();
    reply->Parse(json::value(Obj(
        R"({"type":"S2CGetStore","specialStore":{"subStoreType":3,"islandRange":[3,-1],
            "special":[{"id":"a.first","price":199,"items":[{"itemType":0,"itemCount":1}]}]}})")));
    // The reply goes straight to the handler, so no request has to be pending for the new section
    // to take effect.
    Store().onGetStoreResponse(*reply);
    struct Case {
        int32_t island, iapTotal;
        bool available;
    };
    for (Case c : {Case{2, 0, false}, Case{3, 0, true}, Case{9999, 0, true}, Case{10000, 0, false},
                   Case{5, 99, false}}) {
        HProfileManager::Instance().SetIslandId(c.island);
        HProfileManager::Instance().ForTests().profile->iapTotal = c.iapTotal;
        EXPECT_EQ(Store().isFirstChargeAvailable(), c.available) << c.island;
    }
    // The last case left the offer unavailable, yet the product is still returned. Callers must
    // ask isFirstChargeAvailable separately before showing it.
    EXPECT_EQ(Store().getFirstChargeProduct()->id, "a.first");
}

// Asking with false only looks, while asking with true also starts a pack that is waiting. The
// duration is in milliseconds and the expiry in whole seconds, so 60500 counts as 60 and the half
// second is dropped.
TEST_F(StoreQueriesTest, TriggerOfferRunsForItsDurationAndIsNotReplacedMeanwhile) {
    auto trigger = [](const char* id) {
        auto p = TriggerProduct::Parse(
            json::value({{"id", id}, {"duration", 60500}, {"items", json::array{}}}));
        return std::shared_ptr<TriggerProduct>(std::move(p));
    };
    Store().updateTriggerStore({trigger("t.one")});
    EXPECT_EQ(Store().getTriggerProduct(false), nullptr);  // not started
    TriggerProduct* started = Store().getTriggerProduct(true);
    ASSERT_NE(started, nullptr);
    const int64_t now = LoginManager::Instance().getServerTime() / 1000;
    EXPECT_EQ(Store().getTriggerPackExpire(), now + 60);
    // The expiry is also written to the player's own scope of local storage, in the same seconds
    // as the getter returns.
    EXPECT_EQ(LocalStorage::GetInt("triggerPackExpire", 0, LocalStorage::Scope::Player), now + 60);
    // While t.one runs, a new pack does not displace it, so the offer on screen cannot change
    // under the player.
    Store().updateTriggerStore({trigger("t.two")});
    EXPECT_EQ(Store().getTriggerProduct(false)->id, "t.one");
    // One second past the 60 s window. The pack is gone without a further update, and the next one
    // is accepted and has to be started again.
    Advance(61);
    EXPECT_EQ(Store().getTriggerProduct(false), nullptr);
    Store().updateTriggerStore({trigger("t.two")});
    EXPECT_EQ(Store().getTriggerProduct(true)->id, "t.two");
}

// The slot's spin replies and the event registry's replies raise what they name for the store;
// the store takes it from its start, and again once a restart has made it and the bus anew.
TEST_F(StoreQueriesTest, TriggerPacksAndEventOffersRaisedBelowTheStoreReachIt) {
    for (const std::string round : {"first", "restarted"}) {
        SCOPED_TRACE(round);
        if (round == "restarted") {
            Advance(61);  // the first round's trigger pack has run out
            // Store and bus are replaced together. The new store must attach its listeners to the
            // new bus, since whatever the old pair had registered is gone.
            StoreManager::Release();
            EventManager::Release();
        }
        // This call creates the store in the second round, and with it the listeners. An event
        // raised before it would find nobody to take it.
        StoreManager& store = Store();  // made by the login, before any reply can come
        TriggerStoreEventParam packs;
        packs.triggerStore = {std::shared_ptr<TriggerProduct>(TriggerProduct::Parse(
            json::value({{"id", "t." + round}, {"duration", 60500}, {"items", json::array{}}})))};
        // The event argument lives on this round's stack, so the store has to take the shared
        // pointers out of it during the call.
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnTriggerStore, &packs);
        TriggerProduct* started = store.getTriggerProduct(true);
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->id, "t." + round);

        ActivityProductsEventParam offers;
        offers.superSaleStore = StoreManager::Products{
            std::shared_ptr<Product>(Product::Parse(json::value({{"id", "s." + round}})))};
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnActivityProducts, &offers);
        // Offers that arrive by event join the same lookup by id as the catalogue's products.
        EXPECT_NE(store.getProductById("s." + round), nullptr);
    }
}

// The windows on one time line: the first opens at 0 s and lasts 60 s, and at 10 s it is still
// open. At 65 s the second opens for 30 s, until 95 s. At 100 s both windows of the day are used.
// A day later the third opens and reaches maxPopup. The purchase then meets countLimit 1 and ends
// the offer.
TEST_F(StoreQueriesTest, AchievementPackOpensWindowsPerDayWithinItsLimits) {
    auto pack = AchievementProduct::Parse(json::value(Obj(
        R"({"id":"a.pack","maxPopup":3,"dayPopup":2,"islandId":3,"firstDuration":60000,
            "laterDuration":30000,"countLimit":1})")));
    Store().AchievementPack = std::shared_ptr<AchievementProduct>(std::move(pack));
    // The query has a side effect: when no window is open and the limits allow one, it opens a
    // window and counts it. The counts read back below were saved by this call.
    EXPECT_TRUE(Store().IsAchievementPackAvailable());  // the first window starts
    AchievementPackData d = AchievementPackData::Load();
    EXPECT_EQ(d.totalPop, 1);
    EXPECT_EQ(d.purchaseCount, 0);
    EXPECT_GT(Store().GetAchievementPackExpireTime(), 50);
    Advance(10);
    EXPECT_TRUE(Store().IsAchievementPackAvailable());  // same window: nothing changes
    EXPECT_EQ(AchievementPackData::Load().totalPop, 1);
    Advance(55);
    EXPECT_TRUE(Store().IsAchievementPackAvailable());  // the day's second window
    // The second window raises the day's count to 2, which equals dayPopup, so no further window
    // can open before the day changes.
    EXPECT_EQ(AchievementPackData::Load().todayPop, 2);
    Advance(35);
    EXPECT_FALSE(Store().IsAchievementPackAvailable());  // the day's windows are used
    Advance(86400, 60.0);                                // a day of minute-long frames
    EXPECT_TRUE(Store().IsAchievementPackAvailable());   // a new day: the last window
    // The day's count starts again on a new day but the total does not: two windows yesterday and
    // this one make 3, the value of maxPopup.
    EXPECT_TRUE(Store().IsLastPopupAchievementPack());
    // The window is still open at this moment, so it is the purchase limit and not the time that
    // makes the pack unavailable.
    Store().OnPurchaseAchievementPack("a.pack");
    EXPECT_FALSE(Store().IsAchievementPackAvailable());
}

// Keeps both purchase events in one list in the order they were raised, so a single comparison
// covers which products were announced, how often, and that success comes before the end of the
// animation.
class StoreGrantTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        for (auto key :
             {EventManager::Keys::OnPurchaseSuccess, EventManager::Keys::OnPurchaseAnimOver})
            testing::TestConnections() +=
                EventManager::Instance().AddListener(key, [this, key](IEventParam* p) {
                    // The cast result is used without a check, so both events must carry a
                    // PurchaseEventParam.
                    heard.push_back(std::string(key) + " " +
                                    dynamic_cast<PurchaseEventParam*>(p)->productId);
                });
    }
    QKStoreRewardController* Popup() {
        return UIManager::Instance().FindUI<QKStoreRewardController>();
    }
    // A failed ASSERT inside a helper leaves only the helper, so the test body goes on after it.
    // The five seconds let the popup finish before coins and events are checked.
    void Collect() {
        ASSERT_NE(Popup(), nullptr);
        Popup()->onCollect();
        Advance(5);
    }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }

    std::vector<std::string> heard;
};

TEST_F(StoreGrantTest, APurchaseIsCreditedOnlyFromThePushedGrantAndOncePerOrder) {
    Purchase& platform = Purchase::Instance();
    platform.SetListedProduct({"com.quillory.velmorastin.coins1", "1 €", "Coins", 1.09});
    // The platform's answer is queued before the purchase starts, because the purchase takes its
    // result from that queue.
    platform.QueuePurchase(Purchase::Purchased("o-1"));
    Product* coins = Store().getProductById("com.quillory.velmorastin.coins1");
    int ended = 0;
    ASSERT_TRUE(Store().buyProduct(*coins, [&ended] { ++ended; }));
    // A second purchase is refused with false, and its callback runs at once. It adds 10 where the
    // first would add 1, so the counter tells which of the two was called.
    EXPECT_FALSE(Store().buyProduct(*coins, [&ended] { ended += 10; }));  // one at a time
    EXPECT_EQ(ended, 10);
    // The platform's result arrives with the next frame, and only then is the order sent to the
    // server.
    Step(0);
    const auto* sent = connector->Last(kGrantRoute);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->body.at("orderId"), "o-1");
    EXPECT_EQ(sent->body.at("purchaseToken"), "token-o-1");
    EXPECT_EQ(sent->body.at("productId"), "com.quillory.velmorastin.coins1");
    ASSERT_TRUE(Reply(kGrantRoute, R"({"type":"S2CGrantProduct","errorCode":0,"orderId":"o-1"})"));
    // The order is finished on the platform as soon as the server accepts it. The purchase stays
    // in progress until the grant is pushed, so acceptance and credit are two separate steps.
    EXPECT_EQ(platform.Finished(), std::vector<std::string>{"o-1"});
    EXPECT_TRUE(Store().purchaseInProgress());
    EXPECT_EQ(Coins(), 1000);  // nothing credited before the grant

    PushGrant(testing::GrantPush("o-1", "coins1"));
    // The repeat has the same order id and is dropped: it is neither queued nor credited.
    PushGrant(testing::GrantPush("o-1", "coins1"));  // the same grant pushed again
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_EQ(Store().queuedRewards(), 0u);
    Collect();
    // The player started with 1000 coins and the grant brings 5000. Crediting the repeated push as
    // well would have given 11000.
    EXPECT_EQ(Coins(), 6000);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"OnPurchaseSuccess com.quillory.velmorastin.coins1",
                                        "OnPurchaseAnimOver com.quillory.velmorastin.coins1"}));
    EXPECT_EQ(HProfileManager::Instance().Profile().iapCount, 1);
    // The overlay count is back at 0, so each part of the purchase that raised it has also lowered
    // it.
    EXPECT_EQ(ui->Overlay(), 0);
    EXPECT_EQ(ended, 10);  // the granted purchase did not end empty-handed
}

TEST_F(StoreGrantTest, GrantsQueueOneAfterAnotherAndAGrantWithoutGoodsStillSucceeds) {
    PushGrant(testing::GrantPush("o-1", "coins1"));
    PushGrant(testing::GrantPush("o-2", "spins1", "[]"));
    // The count covers waiting grants only: the one already on screen is not part of it, so two
    // pushes give 1.
    EXPECT_EQ(Store().queuedRewards(), 1u);  // waits for the first popup
    Popup()->onCollect();
    Popup()->onCollect();  // a second tap does nothing
    Advance(5);
    EXPECT_EQ(Coins(), 6000);
    // The second popup opens only after the first has ended, so it needs this extra time to appear
    // and close without a tap.
    Advance(1);
    EXPECT_EQ(Store().queuedRewards(), 0u);
    EXPECT_EQ(Popup(), nullptr);  // the empty grant's popup closed by itself
    // The order shows that the second grant is not announced until the first one's animation is
    // over.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"OnPurchaseSuccess com.quillory.velmorastin.coins1",
                                        "OnPurchaseAnimOver com.quillory.velmorastin.coins1",
                                        "OnPurchaseSuccess com.quillory.velmorastin.spins1",
                                        "OnPurchaseAnimOver com.quillory.velmorastin.spins1"}));
}

TEST_F(StoreGrantTest, GrantsAreRoutedByTheProductsSection) {
    // The parsed JSON holds nothing but an id, so the section is set by hand. Routing looks at the
    // section of the stored product, not at the text of the grant.
    Store().updateActivityProducts(std::nullopt, [] {
        auto p = std::shared_ptr<Product>(Product::Parse(json::value({{"id", "m.tier"}})));
        p->productType = Product::SubStoreType::MultiTiers;
        return StoreManager::Products{p};
    }());
    int passedOn = 0;
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::S2CProtoEvent, [&](IEventParam*) { ++passedOn; });
    // The flag adds an empty activityList. The first two rows differ only in that, and both must
    // end in the store's popup.
    auto grant = [](const char* order, const char* id, bool events) {
        return std::string(R"({"type":"S2CPurchaseGrant","errorCode":0,"orderId":")") + order +
               R"(","productId":")" + id + R"(","items":[{"itemType":0,"itemCount":1}])" +
               (events ? R"(,"activityList":[])" : "") + "}";
    };
    struct Case {
        std::string message;
        int passedOn;
        size_t popups;
        size_t successes;
    };
    const Case cases[] = {
        {grant("a", "m.tier", true), 0, 1, 0},   // no pack popup open: the store's popup
        {grant("b", "m.tier", false), 0, 1, 0},  // no event records: the store's popup
        {grant("c", "com.quillory.velmorastin.wheel", false), 0, 0, 1},  // the wheel spins
        {grant("d", "unknown.product", false), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        passedOn = 0;
        heard.clear();
        PushGrant(c.message);
        EXPECT_EQ(passedOn, c.passedOn);
        EXPECT_EQ(Popup() != nullptr ? 1u : 0u, c.popups);
        // Read before anything is collected. A grant with a popup announces success only once it
        // is collected, so its count is still 0, while the wheel's grant has no popup and
        // announces it at once.
        EXPECT_EQ(heard.size(), c.successes);
        if (Popup()) {
            // The popup has to be gone before the next row, or that row's grant would queue behind
            // it. Collecting also adds events, which is why the list is cleared at the top of the
            // loop.
            Collect();
            Advance(1);
        }
    }
}

TEST_F(StoreGrantTest, ARefusedOrderCreditsNothingAndOffersSupport) {
    Purchase& platform = Purchase::Instance();
    platform.SetListedProduct({"com.quillory.velmorastin.coins2", "5 €", "Coins", 5.49});
    platform.QueuePurchase(Purchase::Purchased("o-9"));
    int ended = 0;
    auto count = [&ended] { ++ended; };
    ASSERT_TRUE(
        Store().buyProduct(*Store().getProductById("com.quillory.velmorastin.coins2"), count));
    Step(0);
    ASSERT_TRUE(Reply(kGrantRoute, R"({"type":"S2CGrantProduct","errorCode":7001})"));
    // The refusal ends the purchase for its buyer at once. The support notice is looked for after
    // one more frame.
    EXPECT_EQ(ended, 1);
    Step(0);
    EXPECT_FALSE(Store().purchaseInProgress());
    // A refused order is not finished on the platform, unlike an accepted one.
    EXPECT_TRUE(platform.Finished().empty());
    EXPECT_NE(UIManager::Instance().FindUI<QKContactNoticeController>(), nullptr);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(ui->Overlay(), 0);

    // A cancelled sheet sends nothing to the server; its buyer hears so once.
    ASSERT_TRUE(
        Store().buyProduct(*Store().getProductById("com.quillory.velmorastin.coins2"), count));
    // No result was queued for this purchase, so the platform answers it as cancelled. The single
    // grant request counted below is still the one of the refused order.
    Step(0);
    EXPECT_EQ(Sent(kGrantRoute), 1u);
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_EQ(ended, 2);
}

TEST_F(StoreGrantTest, APurchaseThePlatformDoesNotCompleteIsReportedAsFailedOrCancelled) {
    struct Case {
        Purchase::Status status;
        const char* payResult;
        const char* reason;
    };
    Purchase& platform = Purchase::Instance();
    platform.SetListedProduct({"com.quillory.velmorastin.coins2", "5 €", "Coins", 5.49});
    // Cached before the purchases so that its absence from both reports means something: the value
    // was there to be sent and was left out.
    Store().cahceOrderContext("order_param", "301");
    for (const Case& c : {Case{Purchase::Status::Failed, "failure", "platform"},
                          Case{Purchase::Status::Cancelled, "cancel", "cancel"}}) {
        SCOPED_TRACE(c.payResult);
        Purchase::PurchaseResult result;
        result.status = c.status;
        result.productId = "com.quillory.velmorastin.coins2";
        result.error = "declined";
        platform.QueuePurchase(result);
        ASSERT_TRUE(Store().buyProduct(*Store().getProductById(result.productId)));
        Step(0);
        EXPECT_FALSE(Store().purchaseInProgress());
        std::optional<LogEvent> reported;
        // The loop has no early exit, so the last match wins. A record still held from the first
        // case therefore cannot stand in for the second one's.
        for (const auto& held : FirebaseManager::Instance().cacheEventList())
            if (held.event_name == "order_pay")
                reported = held.logEvent;
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->Text("pay_result"), c.payResult);
        // The reason is a fixed word for the kind of failure. The platform's own text, "declined",
        // is not what gets reported here.
        EXPECT_EQ(reported->Text("fail_reason"), c.reason);
        EXPECT_EQ(reported->Text("item_id"), result.productId);
        // Only a success names where the purchase was offered.
        EXPECT_EQ(reported->Text("order_param"), std::nullopt);
        EXPECT_EQ(Sent(kGrantRoute), 0u);
    }
}

}  // namespace
}  // namespace tolvaro
