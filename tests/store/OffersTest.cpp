/*
 * Checks the offers from their plain calculations up to open popups and HUD icons: countdowns,
 * badges, crossed-out prices, special offers, trigger packs, the first-purchase offer and the
 * achievement pack. A typical test puts products in the store, writes the artwork bundle, opens
 * the event or window, makes a popup or icon and then moves time with Advance. Replies and grants
 * are fed in by hand, so their place among the steps matters. The continuation given to a popup or
 * login step is counted, as the queue behind it would stall without a run and skip ahead with two.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/LocalStorage.h"
#include "engine/Node.h"
#include "events/ActivityFactory.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "net/LoginManager.h"
#include "sdk/PurchaseService.h"
#include "store/FirstChargeCountdown.h"
#include "store/FirstChargeEntranceController.h"
#include "store/MultiTiersPackActivity.h"
#include "store/OfferChecks.h"
#include "store/OfferTestSupport.h"
#include "store/QKAchievementPackController.h"
#include "store/QKAchievementPackEntranceController.h"
#include "store/QKFirstChargeController.h"
#include "store/QKPackEntranceController.h"
#include "store/QKPackMainController.h"
#include "store/QKTriggerPackEntranceController.h"
#include "store/QKTriggerPackMainController.h"
#include "ui/RewardItemController.h"

namespace tolvaro {
namespace {

// In seconds: the tick test's 23:59:59 for kDay - 1 holds only for 86400.
constexpr int64_t kDay = FirstChargeCountdown::kTotalTime;
constexpr const char* kQuery = "logic.activityHandler.queryActivityInfo";

TEST(FirstChargeCountdownTest, TheCycleCountsFromTheFirstSightAndStaysWithinADay) {
    const int64_t tenOClock = 1767261600;  // 2026-01-01 10:00:00 UTC
    struct Case {
        const char* what;
        int64_t now;
        int64_t left;
    };
    // The time since the first sight is taken modulo a day. Three days and 5 s leave a remainder
    // of 5, so 86400 - 5 = 86395 s are left. A clock 10 s behind the start gives 10, not more than
    // a day. The result runs from 1 to kDay and is never 0.
    const Case cases[] = {
        {"at the first sight", tenOClock, kDay},
        {"a second later", tenOClock + 1, kDay - 1},
        {"the last second of the day", tenOClock + kDay - 1, 1},
        {"the same time next day", tenOClock + kDay, kDay},
        {"three days and five seconds on", tenOClock + 3 * kDay + 5, kDay - 5},
        {"a clock set back ten seconds", tenOClock - 10, 10},
        {"a clock set back two days and a minute", tenOClock - 2 * kDay - 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FirstChargeCountdown::SecondsLeft(c.now, tenOClock), c.left);
    }
}

TEST(FirstChargeCountdownTest, ATickShowsTheTimeAndARunOutCycleStartsAFullDay) {
    FirstChargeCountdown countdown;
    // Tick returns the time as it stood and then counts down: 2 is shown and becomes 1, 1 is shown
    // and becomes 0, which at once turns into a full day. So 00:00:00 is never shown.
    countdown.expireTime = 2;
    EXPECT_EQ(countdown.Tick(), "00:00:02");
    EXPECT_EQ(countdown.Tick(), "00:00:01");
    EXPECT_EQ(countdown.expireTime, kDay);
    countdown.expireTime = kDay - 1;
    EXPECT_EQ(countdown.Tick(), "23:59:59");
}

TEST(OfferTextsTest, BadgesShowTheShareSavedAndTheMultipleOfTheGoods) {
    struct Case {
        int32_t percent;
        const char* discount;
        const char* multiplier;
    };
    // The discount is percent / (100 + percent), cut to a whole number: 200 / 300 gives 66, not
    // 67. The multiplier is (100 + percent) / 100, cut as well: 150 gives 2.5 and shows X2.
    const Case cases[] = {
        {0, "-0%", "X1"},    {25, "-20%", "X1"},  {100, "-50%", "X2"},
        {150, "-60%", "X2"}, {200, "-66%", "X3"}, {300, "-75%", "X4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(FirstChargeEntranceController::DiscountText(c.percent), c.discount);
        EXPECT_EQ(QKAchievementPackController::MultiplierText(c.percent), c.multiplier);
    }
}

TEST(OfferTextsTest, TheFirstPurchaseOriginPriceAddsTheExtraInTheLocalesOwnForm) {
    struct Case {
        const char* price;
        int64_t cents;
        int32_t percent;
        std::optional<std::string> origin;
    };
    // The new amount takes the decimals and separators of the given text. 99 plus 50 % is 148.5,
    // shown as 149 because "Rs. 99" has no decimals, and 1,299.00 times 4 keeps its grouping as
    // 5,196.00. A text without digits gives no price, even when the cents are known, as for "$".
    const Case cases[] = {
        {"$1.99", 199, 100, "$3.98"},
        {"US$4.99", 499, 0, "US$4.99"},
        {"1,99 €", 199, 100, "3,98 €"},
        {"Rs. 99", 9900, 50, "Rs. 149"},
        {"₹1,299.00", 129900, 300, "₹5,196.00"},
        {"gratis", 0, 100, std::nullopt},
        {"$", 199, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(QKFirstChargeController::OriginPrice(c.price, c.cents, c.percent), c.origin);
    }
}

class OffersTest : public testing::OfferTest {
  protected:
    void SetUp() override {
        OfferTest::SetUp();
        // Past the newbie spins: the HUD's offers show.
        HProfileManager::Instance().ForTests().profile->spinCount = 100;
    }
    // The trigger pack `product` in a window the lack-of-spins queue opened.
    TriggerProduct& StartTrigger(const std::string& priceText = "$2.99", int32_t cents = 299,
                                 int32_t durationMs = 3725000) {
        // The default duration of 3725000 ms is 1 h 2 min 5 s, the 01:02:05 expected by the icon
        // and popup tests. The JSON names no discountPercent, so the pack has no extra to show.
        auto product = std::shared_ptr<TriggerProduct>(TriggerProduct::Parse(json::value(Obj(
            R"({"id":"o.rescue","packName":"spin_rescue","duration":)" +
            std::to_string(durationMs) + R"(,"price":)" + std::to_string(cents) +
            R"(,"priceText":")" + priceText +
            R"(","items":[{"itemType":2,"itemCount":300},{"itemType":0,"itemCount":5000}]})"))));
        Store().updateTriggerStore({product});
        // Passing true opens a window when none is running. With false the store answers only
        // while a window runs, and the pointer read here could be null.
        return *Store().getTriggerProduct(true);
    }
    void Close(UIPopupBase* popup) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. A test that uses
        // the popup itself has to check it first.
        ASSERT_NE(popup, nullptr);
        popup->Close();
        // Closing takes time: the continuation and the next popup of a queue are expected only
        // after this second.
        Advance(1);
    }
};

TEST_F(OffersTest, TheRegistryGetsTheOfferEventClassesFromTheStoreAndMakesTheOthersItself) {
    // The offer wiring registered the store's classes for the offer events' types.
    EXPECT_NE(dynamic_cast<MultiTiersPackActivity*>(
                  CreateActivityOfType(ActivityType::MULTI_TIERS_PACK).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<SpecialOfferActivity*>(
                  CreateActivityOfType(ActivityType::SPECIAL_OFFER).get()),
              nullptr);
    // The store's classes must not be handed out for types they were not registered for. A cast of
    // a null pointer gives null, so the check also holds for a type that makes no event.
    for (int32_t other : {ActivityType::COMMON_SYMBOL_COLLECT, ActivityType::CARDS_BOOM, 99}) {
        std::shared_ptr<ActivityBase> made = CreateActivityOfType(other);
        EXPECT_EQ(dynamic_cast<MultiTiersPackActivity*>(made.get()), nullptr) << other;
        EXPECT_EQ(dynamic_cast<SpecialOfferActivity*>(made.get()), nullptr) << other;
    }
    // Without the store the registry's own table makes a plain event of the pack.
    ClearActivityMakers();
    // The same type gave the store's class before the clearing, so that class came from the
    // registration and not from the registry's own table.
    EXPECT_EQ(dynamic_cast<MultiTiersPackActivity*>(
                  CreateActivityOfType(ActivityType::MULTI_TIERS_PACK).get()),
              nullptr);
}

TEST_F(OffersTest, TheCrossedOutPriceIsEightTimesThePriceInTheLocalesOwnForm) {
    WriteOfferBundle("spin_rescue");
    struct Case {
        const char* price;
        int32_t cents;
        const char* origin;
    };
    // Eight times 499 cents is 3992, written as 39.92 or 39,92 after the price's own form. 99
    // without decimals gives 792, and 1,299.00 gives 10,392.00 with a new grouping mark.
    const Case cases[] = {
        {"US$4.99", 499, "US$39.92"},
        {"4,99 €", 499, "39,92 €"},
        {"Rs. 99", 9900, "Rs. 792"},
        {"₹1,299.00", 129900, "₹10,392.00"},
        {"Free", 0, ""},  // no amount: the template's text stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // A window of a second, so that the next case's pack may start after it.
        auto* popup = QKTriggerPackMainController::createAndPopup(
            StartTrigger(c.price, c.cents, 1000), nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextOf(popup->priceLabel), c.price);
        EXPECT_EQ(TextOf(popup->originLabel), c.origin);
        // The available label tells how many purchases a limit leaves, and a trigger pack shows
        // none.
        EXPECT_FALSE(popup->availableLabel->node().activeSelf());
        Close(popup);
        // Close has already used up a second. This one takes the clock clearly past the 1000 ms
        // window, so StartTrigger can open a new window for the next price.
        Advance(1);
    }
    // The platform's own price: 0,29 € is 29 cents, not the 28 a float cut would give.
    auto* popup = QKTriggerPackMainController::createAndPopup(StartTrigger(), nullptr);
    // The popup is already open and has to change both labels in place. With 28 cents the
    // crossed-out price would be 2,24 €, so 2,32 € proves the rounding.
    Store().recordLocalizedPrices({{"o.rescue", "0,29 €", "Rescue", 0.29}});
    EXPECT_EQ(TextOf(popup->priceLabel), "0,29 €");
    EXPECT_EQ(TextOf(popup->originLabel), "2,32 €");
    Close(popup);
}

TEST_F(OffersTest, EveryProductSoldIsAskedForItsLocalPriceAsItArrives) {
    WriteOfferBundle("spin_rescue");
    sdk::PurchaseService& platform = sdk::PurchaseService::Instance();
    // The product o.b is left out of the platform's list on purpose: it is asked for like the
    // others but ends up without a local price.
    for (auto [id, price] : {std::pair{"o.a", "5,49 €"}, std::pair{"o.tier", "1,99 €"},
                             std::pair{"o.rescue", "3,29 €"}, std::pair{"v.quest", "2,19 €"},
                             std::pair{"com.quillory.velmorastin.coins1", "1,09 €"}})
        platform.SetListedProduct({id, price, id, 1});
    auto questions = [&platform] {
        return platform.Calls().CallsOf("PurchaseService", "QueryProducts");
    };
    // Only the newest question counts here. The ids go into a set, as their order in the question
    // does not matter.
    auto lastAsked = [&questions] {
        const std::vector<sdk::SdkCall> calls = questions();
        std::set<std::string> ids;
        for (const auto& id : calls.back().args.at("productIds").as_array())
            ids.insert(std::string(id.as_string()));
        return ids;
    };
    // Setting up the store may have asked already, so the counts below are relative to this one.
    const size_t before = questions().size();

    // Offers of a login or build reply: one question on the next frame names them all, with
    // the catalogue's products, whose prices stay.
    Store().updateActivityProducts(
        StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99"),
                               testing::OfferProduct("o.b", 999, "$9.99")},
        StoreManager::Products{testing::OfferProduct("o.tier", 199, "$1.99")});
    // The question is sent on a later frame, not inside updateActivityProducts. Two lists arriving
    // together therefore cost one question.
    Advance(0.1);
    ASSERT_EQ(questions().size(), before + 1);
    for (const char* id : {"o.a", "o.b", "o.tier", "com.quillory.velmorastin.coins1",
                           "com.quillory.velmorastin.wheel"})
        EXPECT_TRUE(lastAsked().contains(id)) << id;
    EXPECT_EQ(Store().localizedPrice("o.a"), "5,49 €");
    EXPECT_EQ(Store().localizedPrice("o.tier"), "1,99 €");
    EXPECT_EQ(Store().localizedPrice("com.quillory.velmorastin.coins1"), "1,09 €");
    EXPECT_EQ(Store().localizedPrice("o.b"), std::nullopt) << "not listed by the platform";

    // The same offers again: nothing new to ask.
    Store().updateActivityProducts(
        StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99")}, std::nullopt);
    // The list now lacks o.b, and a list that only got shorter must not cause a question either.
    Advance(0.1);
    EXPECT_EQ(questions().size(), before + 1);

    // The trigger pack of a spin reply: its open popup takes the platform's price once known.
    auto* popup = QKTriggerPackMainController::createAndPopup(StartTrigger(), nullptr);
    ASSERT_NE(popup, nullptr);
    // Until the platform answers, the popup shows the price text that came with the pack.
    EXPECT_EQ(TextOf(popup->priceLabel), "$2.99");
    Advance(0.1);
    // The pack adds exactly one question, which repeats the older ids. Asking for o.rescue alone
    // would lose the local price of o.a, since the answer replaces them all.
    EXPECT_EQ(questions().size(), before + 2);
    EXPECT_TRUE(lastAsked().contains("o.rescue"));
    EXPECT_TRUE(lastAsked().contains("o.a")) << "each answer replaces the prices whole";
    EXPECT_EQ(TextOf(popup->priceLabel), "3,29 €");
    EXPECT_EQ(Store().localizedPrice("o.a"), "5,49 €");

    // A product a feature above the store sells.
    Store().offerProducts({testing::OfferProduct("v.quest", 219, "$2.19")});
    Advance(0.1);
    EXPECT_EQ(Store().localizedPrice("v.quest"), "2,19 €");
    Close(popup);
}

TEST_F(OffersTest, ASpecialOfferIsOpenWhileItsProductIsOnSaleWithinItsLimit) {
    Store().updateActivityProducts(
        StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99"),
                               testing::OfferProduct("o.b", 999, "$9.99")},
        std::nullopt);
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        std::vector<int32_t> limits;
        int32_t index;
        std::vector<int32_t> counts;
        const char* product;  // "" for none
        int32_t limit;
        int32_t count;
        bool open;
    };
    // Products, limits and counts share one index. For the row after an unknown product, index 1
    // gives limit 2 and count 1, so one is left and the offer is open. If o.gone were dropped from
    // the list, index 1 would fall past the end. A limit of -1 means no limit, so a count of 7
    // does not close the offer.
    const Case cases[] = {
        {"on sale", {"o.a", "o.b"}, {3, 1}, 0, {1, 0}, "o.a", 3, 1, true},
        {"the second on sale", {"o.a", "o.b"}, {3, 1}, 1, {3, 0}, "o.b", 1, 0, true},
        {"sold out", {"o.a"}, {3}, 0, {3}, "o.a", 3, 3, false},
        {"index -1", {"o.a"}, {3}, -1, {0}, "", 0, 0, false},
        {"index past the end", {"o.a"}, {3}, 1, {0}, "", 0, 0, false},
        {"no limit", {"o.a"}, {-1}, 0, {7}, "o.a", -1, 7, true},
        // A product the store lacks keeps its place: the next one keeps its own limit.
        {"after an unknown product", {"o.gone", "o.b"}, {1, 2}, 1, {0, 1}, "o.b", 2, 1, true},
        {"an unknown product on sale", {"o.gone", "o.b"}, {1, 2}, 0, {0, 0}, "", 1, 0, false},
    };
    WriteOfferBundle("super_sale");
    Node& column = Node::Create("Column");
    int32_t id = 9100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own id, so the earlier offers stay registered and can be counted
        // together after the loop.
        SpecialOfferActivity& offer = Offer(++id, "super_sale", c.ids, c.limits, c.index, c.counts);
        Product* product = offer.getCurrentProduct();
        EXPECT_EQ(product ? product->id : "", c.product);
        EXPECT_EQ(offer.getBuyLimit(), c.limit);
        EXPECT_EQ(offer.getBuyCount(), c.count);
        EXPECT_EQ(offer.isOpen(), c.open);
        // An icon needs only a product, not an open offer: the sold-out row still gets one.
        EXPECT_EQ(offer.createEntrance(column) != nullptr, product != nullptr);
    }
    // The four open rows are the first two, the one without a limit and the one after an unknown
    // product.
    EXPECT_EQ(SpecialOfferActivity::getOpenSpecialOfferActivities().size(), 4u);
    EXPECT_EQ(Offer(9200, "super_sale", {"o.a"}, {1}).getResPath(), "SpecialOffer/super_sale.bdl");
    // A name that would lead out of the SpecialOffer directory gives an empty path.
    EXPECT_EQ(Offer(9201, "../up", {"o.a"}, {1}).getResPath(), "");
}

TEST_F(OffersTest, AnOfferWaitsForTheStoresProductsBeforeItOpens) {
    // The event comes before the store knows o.a, an order that a login can produce.
    SpecialOfferActivity& offer = Offer(9005, "super_sale", {"o.a"}, {1});
    EXPECT_FALSE(offer.isOpen());
    EXPECT_EQ(offer.getCurrentProduct(), nullptr);
    Store().updateActivityProducts(StoreManager::Products{testing::OfferProduct("o.a", 1, "$0.01")},
                                   std::nullopt);
    // The same offer opens without being configured again, so the earlier failed lookup must not
    // be remembered.
    EXPECT_TRUE(offer.isOpen());
}

TEST_F(OffersTest, TheLoginQueueOpensEachOpenOfferInTurnAndGoesOnOnce) {
    WriteOfferBundle("super_sale");
    WriteOfferBundle("treasure_sale");
    Store().updateActivityProducts(
        StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99"),
                               testing::OfferProduct("o.b", 999, "$9.99"),
                               testing::OfferProduct("o.c", 199, "$1.99")},
        std::nullopt);
    // One of three is bought, hence "Available: 2/3" below. The crossed-out price is 8 times
    // $4.99, and the 100K are the default goods of OfferProduct.
    Offer(9005, "super_sale", {"o.a"}, {3}, 0, {1});
    Offer(9006, "treasure_sale", {"o.b"}, {-1});
    Offer(9007, "lost_sale", {"o.c"}, {1});  // its bundle never came: it opens nothing
    int next = 0;
    CheckSpecialOffers([&next] { ++next; });
    std::vector<int32_t> shown;
    // Only two popups are expected, but a third round is allowed so that a popup of the third
    // offer would be caught.
    for (int i = 0; i < 3; ++i) {
        auto* popup = Find<QKPackMainController>();
        if (!popup)
            break;
        shown.push_back(popup->activityId);
        if (popup->activityId == 9005) {
            EXPECT_EQ(TextOf(popup->availableLabel), "Available: 2/3");
            EXPECT_EQ(TextOf(popup->originLabel), "$39.92");
            EXPECT_EQ(TextOf(popup->coinLabel), "100K");
        } else {
            EXPECT_FALSE(popup->availableLabel->node().activeSelf()) << "no limit";
        }
        // The continuation must wait for the last popup, not run between two of them.
        EXPECT_EQ(next, 0);
        Close(popup);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{9005, 9006}));
    EXPECT_EQ(next, 1);
    // Further time passes to catch a second run that comes late.
    Advance(2);
    EXPECT_EQ(next, 1);
}

TEST_F(OffersTest, AGrantReachesTheOfferOncePresentedByTheStoreAndHidesASoldOutIcon) {
    WriteOfferBundle("super_sale");
    Store().updateActivityProducts(
        StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99")}, std::nullopt);
    // The limit of 1 matters: the single purchase below sells the offer out, which is what hides
    // the icon.
    SpecialOfferActivity& offer = Offer(9005, "super_sale", {"o.a"}, {1});
    Node& column = Node::Create("Column");
    Node* icon = offer.createEntrance(column);
    ASSERT_NE(icon, nullptr);
    Advance(1);
    EXPECT_TRUE(icon->activeSelf());
    int next = 0;
    auto* popup = QKPackMainController::createAndPopup(*offer.getCurrentProduct(), offer,
                                                       [&next] { ++next; });
    ASSERT_NE(popup, nullptr);
    sdk::PurchaseService::Instance().SetListedProduct({"o.a", "$4.99", "Sale", 4.99});
    sdk::PurchaseService::Instance().QueuePurchase(sdk::PurchaseService::Purchased("o-7"));
    popup->onBuy();
    // The purchase has to get as far as asking the server for the grant, as Reply needs a waiting
    // request to answer.
    Step(0);
    ASSERT_TRUE(
        Reply(testing::kGrantRoute, R"({"type":"S2CGrantProduct","errorCode":0,"orderId":"o-7"})"));
    // The push brings the goods and also the event's new record. Its buyCounts of [1] reaches the
    // limit of 1, and this is how the offer learns that it is sold out.
    const std::string grant =
        R"({"type":"S2CPurchaseGrant","errorCode":0,"orderId":"o-7","productId":"o.a",
            "items":[{"itemType":0,"itemCount":5000}],"iapCount":1,"iapTotal":499,
            "activityList":[{"activityId":9005,"activityType":5,"activityStatus":1,
                             "endTime":-1,"productIndex":0,"buyCounts":[1]}]})";
    PushGrant(grant);
    PushGrant(grant);  // pushed again: credited and shown once
    // The grant alone does not close the offer's popup. It stays under the reward popup until the
    // goods are collected.
    EXPECT_FALSE(popup->isFakeClosed());
    ASSERT_NE(RewardPopup(), nullptr);
    RewardPopup()->onCollect();
    EXPECT_TRUE(popup->isFakeClosed());
    Advance(5);
    EXPECT_EQ(Find<QKPackMainController>(), nullptr);
    EXPECT_EQ(next, 1);
    // The grant makes up 5000 of these coins. Crediting the repeated push as well would give
    // 11000.
    EXPECT_EQ(HProfileManager::Instance().Coins(), 6000);
    // Each event is heard once despite the two pushes, the success before the end of the
    // animation.
    EXPECT_EQ(heard, (std::vector<std::string>{"OnPurchaseSuccess o.a", "OnPurchaseAnimOver o.a"}));
    EXPECT_FALSE(icon->activeSelf()) << "sold out";
    // A reward popup queued for the repeated push would be open by now.
    EXPECT_EQ(RewardPopup(), nullptr);
}

TEST_F(OffersTest, AMissingBundleOpensNothingAndTheContinuationRunsOnce) {
    Store().updateActivityProducts(
        StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99")}, std::nullopt);
    // The product is in the store and the offer can be sold. Only the bundle is missing, as this
    // test never writes one.
    SpecialOfferActivity& offer = Offer(9005, "super_sale", {"o.a"}, {1});
    int next = 0;
    EXPECT_EQ(QKPackMainController::createAndPopup(*offer.getCurrentProduct(), offer,
                                                   [&next] { ++next; }),
              nullptr);
    // The continuation has run before createAndPopup returns, so a caller must be ready for it to
    // be called from inside the call.
    EXPECT_EQ(next, 1);
    TriggerProduct& trigger = StartTrigger();
    EXPECT_EQ(QKTriggerPackMainController::createAndPopup(trigger, [&next] { ++next; }), nullptr);
    // The icon takes no continuation and just gives null, so the count goes up by one for the two
    // trigger calls.
    EXPECT_EQ(QKTriggerPackEntranceController::createPackIcon(trigger), nullptr);
    EXPECT_EQ(next, 2);
    // A run put off to a later frame would raise the count here.
    Advance(2);
    EXPECT_EQ(next, 2);
}

// A special offer "super_sale" selling "o.a" once, ending 2 s from now, and its HUD icon.
class OfferEndTest : public OffersTest {
  protected:
    void SetUp() override {
        OffersTest::SetUp();
        WriteOfferBundle("super_sale");
        Store().updateActivityProducts(
            StoreManager::Products{testing::OfferProduct("o.a", 499, "$4.99")}, std::nullopt);
        // The server time is in milliseconds, so + 2000 is the end 2 s from now. Config and record
        // carry the same end.
        const int64_t now = LoginManager::Instance().getServerTime();
        boost::json::object config = testing::EventConfig(9005, 5, "super_sale", 0, now + 2000);
        config["superSaleProducts"] =
            boost::json::array{boost::json::object{{"productId", "o.a"}, {"countLimit", 1}}};
        ActivityData record = testing::EventRecord(9005, 5, true, now + 2000);
        record.buyCounts = std::vector<int32_t>{0};
        // The record is handed over first and the event is then made from its config. Event() may
        // be called only after both, as it uses the looked-up pointer unchecked.
        ActivityManager::Instance().updateOneActivity(record, false);
        ActivityManager::Instance().createOneActivity(config);
        Node& column = Node::Create("Column");
        icon = Event().createEntrance(column);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use icon
        // without checking it.
        ASSERT_NE(icon, nullptr);
    }
    // The event is looked up anew on every call and stays registered after its end, which lets the
    // tests ask it then.
    static SpecialOfferActivity& Event() {
        return *dynamic_cast<SpecialOfferActivity*>(ActivityManager::Instance().getActivity(9005));
    }
    QKPackEntranceController& Icon() const {
        return *dynamic_cast<QKPackEntranceController*>(
            icon->GetComponent<QKPackEntranceController>());
    }
    Node* icon = nullptr;
};

TEST_F(OfferEndTest, AnEndQueryAnsweredWithoutARecordClosesTheOffer) {
    // Three seconds take the clock past the end at 2 s, and the icon then asks the server once
    // what became of the event.
    Advance(3);
    ASSERT_EQ(Sent(kQuery), 1u);
    // The answer succeeds but holds no record of the event. That must count as its end, not as a
    // reason to ask again.
    ASSERT_TRUE(Reply(kQuery, R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
    EXPECT_FALSE(Event().isOpen());
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(SpecialOfferActivity::getOpenSpecialOfferActivities().empty());
    // A minute is longer than the waits between repeated queries, so a retry that was still
    // planned would show up.
    Advance(60);
    EXPECT_EQ(Sent(kQuery), 1u) << "nothing more to ask";
}

TEST_F(OfferEndTest, UnansweredEndQueriesPauseAfterARoundAndAreAskedAgain) {
    // Each query times out after 10 s; the next follows 1, 2, 4, 8 s later.
    Advance(3);
    // Waits of 1 + 2 + 4 + 8 s between five queries of 10 s each make 65 s, so 90 s cover the
    // whole round. The pause after it must outlast the remaining time, or the count below would
    // already be one higher.
    for (int s = 0; s < 90; ++s)
        Advance(1, 1);
    EXPECT_EQ(Sent(kQuery), static_cast<size_t>(QKPackEntranceController::kEndQueries));
    EXPECT_EQ(Icon().EndQueriesSent(), 0) << "the round gave up";
    // Part of the pause has passed already, so the new query comes before the bound. The loop
    // stops at the first one, leaving it unanswered and ready for the reply below.
    for (int s = 0; s < QKPackEntranceController::kAskAgainSeconds &&
                    Sent(kQuery) == QKPackEntranceController::kEndQueries;
         ++s)
        Advance(1, 1);
    ASSERT_EQ(Sent(kQuery), static_cast<size_t>(QKPackEntranceController::kEndQueries) + 1);
    // The later round is answered like the first: a reply without a record hides the icon.
    ASSERT_TRUE(Reply(kQuery, R"({"type":"S2CQueryActivityInfo","errorCode":0})"));
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(OfferEndTest, ThePopupStopsSellingAtTheOffersEnd) {
    sdk::PurchaseService::Instance().SetListedProduct({"o.a", "$4.99", "Sale", 4.99});
    int next = 0;
    // The popup is opened while the offer still runs, so the end at 2 s finds it open and has to
    // close it.
    auto* popup = QKPackMainController::createAndPopup(*Event().getCurrentProduct(), Event(),
                                                       [&next] { ++next; });
    ASSERT_NE(popup, nullptr);
    Advance(3);
    EXPECT_EQ(Find<QKPackMainController>(), nullptr) << "closed at the end";
    EXPECT_EQ(next, 1);

    // Opened after the end, it sells nothing.
    Handle<QKPackMainController> late(
        QKPackMainController::createAndPopup(*Event().getCurrentProduct(), Event(), nullptr));
    // Both outcomes are allowed: no popup, or one whose buy button does nothing. What counts is
    // checked below, that no purchase starts and the platform is never asked to buy.
    if (late)
        late->onBuy();
    Advance(1);
    EXPECT_EQ(Find<QKPackMainController>(), nullptr);
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_TRUE(
        sdk::PurchaseService::Instance().Calls().CallsOf("PurchaseService", "BuyProduct").empty());
}

TEST_F(OffersTest, TheFlexibleLayoutFillsTheSlotGroupForTheNumberOfGoods) {
    WriteOfferBundle("treasure_sale");
    const std::string chest = R"({"itemType":100,"itemCount":1})";
    const std::string coin = R"({"itemType":0,"itemCount":1000})";
    struct Case {
        int goods;
        size_t shownGroup;
    };
    // Groups 0, 1 and 2 hold the slots for three, four and five goods. Two goods use the first
    // group with a slot left empty, and seven use the last with the surplus goods not drawn.
    const Case cases[] = {{2, 0}, {3, 0}, {4, 1}, {5, 2}, {7, 2}};
    int32_t id = 9300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        // The chest comes first and coins follow, so slot 0 holds the chest and slot 1 a plain
        // good in every case. The size comparison below relies on this, and so on at least two
        // goods.
        std::string items = "[" + chest;
        for (int i = 1; i < c.goods; ++i)
            items += "," + coin;
        items += "]";
        const std::string productId = "o.flex" + std::to_string(c.goods);
        Store().updateActivityProducts(
            StoreManager::Products{testing::OfferProduct(productId, 999, "$9.99", items, 250)},
            std::nullopt);
        SpecialOfferActivity& offer = Offer(++id, "treasure_sale", {productId}, {1});
        auto* popup = QKPackMainController::createAndPopup(*offer.getCurrentProduct(), offer, {});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->packType, 1);
        // Exactly one group may be visible, or the goods would be drawn over one another.
        for (size_t g = 0; g < popup->rewardNode.size(); ++g)
            EXPECT_EQ(popup->rewardNode[g]->activeSelf(), g == c.shownGroup) << g;
        const auto& group = c.shownGroup == 2   ? popup->reward5Node
                            : c.shownGroup == 1 ? popup->reward4Node
                                                : popup->reward3Node;
        size_t filled = 0;
        for (const auto& slot : group)
            filled += slot->childCount() > 0;
        // With seven goods the group's own size is the limit. With two, the count shows that the
        // third slot stayed empty.
        EXPECT_EQ(filled, std::min<size_t>(group.size(), static_cast<size_t>(c.goods)));
        auto* first = group[0]->GetChild(0)->GetComponent<RewardItemController>();
        ASSERT_NE(first, nullptr);
        auto* plain = group[1]->GetChild(0)->GetComponent<RewardItemController>();
        // The chest is drawn 1.15 times larger than a plain good, even at image scale 1.
        EXPECT_FLOAT_EQ(first->rewardImage->node().transform().size.x,
                        plain->rewardImage->node().transform().size.x * 1.15f);
        EXPECT_EQ(first->rewardLabel->fontSize, 50);
        // The label gives the extra as it stands in the product, not the share saved that the
        // icon's badge shows.
        EXPECT_EQ(TextOf(popup->discountLabel), "+250% more");
        Close(popup);
    }
}

// The fixed layout has a place for each kind of goods: the product's goods show their counts,
// the other places stay hidden, and the extra shows on the popup and the icon only when there
// is one.
TEST_F(OffersTest, TheFixedLayoutAndTheIconShowOnlyTheGoodsAndTheExtraTheProductHas) {
    WriteOfferBundle("super_sale");
    struct Case {
        const char* what;
        const char* items;
        int32_t percent;
        std::map<std::string, std::string> shown;  // label → text; the others are hidden
        const char* extra;                         // "" hidden
        const char* badge;                         // "" hidden
    };
    // The extra of 300 % reads "+300% more" on the popup, while the badge shows the share saved,
    // 300 / 400 = 75 %. Large counts are shortened, 500000 to 500K, and 1234 only gets its
    // separator.
    const Case cases[] = {
        {"coins and spins, 300 % more",
         R"([{"itemType":0,"itemCount":500000},{"itemType":2,"itemCount":1234}])",
         300,
         {{"coin", "500K"}, {"spin", "1,234"}},
         "+300% more",
         "-75%"},
        {"gems and packs, no extra",
         R"([{"itemType":8,"itemCount":50},{"itemType":101,"itemCount":2},
             {"itemType":200,"itemCount":1}])",
         0,
         {{"gem", "50"}, {"cardPack", "2"}, {"weaponPack", "1"}},
         "",
         ""},
    };
    Node& column = Node::Create("Column");
    int32_t id = 9400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The id grows before it is used, so product and event of a case share a number that no
        // earlier case had.
        const std::string productId = "o.fixed" + std::to_string(++id);
        Store().updateActivityProducts(StoreManager::Products{testing::OfferProduct(
                                           productId, 499, "$4.99", c.items, c.percent)},
                                       std::nullopt);
        SpecialOfferActivity& offer = Offer(id, "super_sale", {productId}, {1});
        auto* popup = QKPackMainController::createAndPopup(*offer.getCurrentProduct(), offer, {});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->packType, 0);
        const std::map<std::string, Handle<Text>> places = {{"coin", popup->coinLabel},
                                                            {"spin", popup->spinLabel},
                                                            {"gem", popup->gemLabel},
                                                            {"cardPack", popup->cardPackLabel},
                                                            {"weaponPack", popup->weaponPackLabel}};
        // All five places are checked, also those the product has no goods for, so a text left
        // over from the template would be noticed.
        for (const auto& [place, label] : places) {
            ASSERT_TRUE(label) << place;
            const auto want = c.shown.find(place);
            EXPECT_EQ(label->node().activeSelf(), want != c.shown.end()) << place;
            if (want != c.shown.end()) {
                EXPECT_EQ(label->text, want->second) << place;
            }
        }
        ASSERT_TRUE(popup->discountLabel);
        // An empty string in the table stands for a hidden label, whose text is then not compared.
        EXPECT_EQ(popup->discountLabel->node().activeSelf(), *c.extra != '\0');
        if (*c.extra) {
            EXPECT_EQ(popup->discountLabel->text, c.extra);
        }
        Close(popup);

        Node* made = offer.createEntrance(column);
        auto* icon = made ? made->GetComponent<QKPackEntranceController>() : nullptr;
        ASSERT_NE(icon, nullptr);
        // The icon's badge is read only after the icon has had time to update.
        Advance(1);
        ASSERT_TRUE(icon->discountNode && icon->discountLabel);
        EXPECT_EQ(icon->discountNode->activeSelf(), *c.badge != '\0');
        if (*c.badge) {
            EXPECT_EQ(icon->discountLabel->text, c.badge);
        }
    }
}

TEST_F(OffersTest, TheTriggerIconCountsTheWindowDownAndHidesWhenItEnds) {
    WriteOfferBundle("spin_rescue");
    TriggerProduct& trigger = StartTrigger();
    auto* icon = QKTriggerPackEntranceController::createPackIcon(trigger);
    ASSERT_NE(icon, nullptr);
    // The window was opened a moment ago, so all of its 3725 s are left.
    EXPECT_EQ(TextOf(icon->timeLabel), "01:02:05");
    ASSERT_TRUE(icon->discountNode);
    EXPECT_FALSE(icon->discountNode->activeSelf()) << "a pack without extra has no badge";
    // This is the whole length of the window, and the icon has to hide by itself at its end.
    Advance(3725, 1);
    EXPECT_FALSE(icon->node().activeSelf());
    // The HUD asks for the icon while a window runs only.
    EXPECT_EQ(Store().getTriggerProduct(false), nullptr);
    // Asking with true opens a second window for the same pack. After that the call with false
    // finds it and returns the same object.
    TriggerProduct& next = *Store().getTriggerProduct(true);
    TriggerProduct* shown = Store().getTriggerProduct(false);
    ASSERT_EQ(shown, &next);
    EXPECT_NE(QKTriggerPackEntranceController::createPackIcon(*shown), nullptr);
    EXPECT_EQ(next.id, "o.rescue");
}

TEST_F(OffersTest, TheLackOfSpinsStepOpensTheTriggerPackAndGoesOnOnceItCloses) {
    WriteOfferBundle("spin_rescue");
    StartTrigger();
    Advance(3725, 1);  // the first window is over
    int next = 0;
    int created = 0;
    // Listening starts only after StartTrigger has opened its window, so the one event counted
    // comes from the window that CheckTriggerPack opens.
    testing::TestConnections() += EventManager::Instance().AddListener(
        EventManager::Keys::CreateNewTriggerPack, [&created](IEventParam*) { ++created; });
    CheckTriggerPack([&next] { ++next; });
    auto* popup = Find<QKTriggerPackMainController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(TextOf(popup->timeLabel), "Ends in 01:02:05");
    // 4000 s is more than the 3725 s of the window. The countdown stops at zero instead of going
    // negative, and unlike the icon the popup stays until the player closes it.
    Advance(4000, 1);
    EXPECT_EQ(TextOf(popup->timeLabel), "Ends in 00:00:00") << "open past its window";
    Close(popup);
    // The step goes on only now: the end of the window did not run the continuation.
    EXPECT_EQ(next, 1);
}

TEST_F(OffersTest, TheFirstPurchaseOfferCountsFromTheFirstSightByTheServerClock) {
    auto product = testing::OfferProduct("o.first", 199, "$1.99",
                                         R"([{"itemType":0,"itemCount":500000},
                                             {"itemType":2,"itemCount":1234}])",
                                         100);
    struct Case {
        const char* what;
        std::optional<int64_t> seenAgo;  // none: never seen
        const char* expire;
    };
    // A full day left is written in days and hours, less than a day as a clock: 86400 - 61 = 86339
    // s is 23:58:59. A start 10 s ahead of the clock leaves 10 s.
    const Case cases[] = {
        {"first sight", std::nullopt, "Expires in 1d 0h"},
        {"seen 61 s ago", 61, "Expires in 23:58:59"},
        {"a start ahead of the clock", -10, "Expires in 00:00:10"},
    };
    int64_t now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server time is in milliseconds, while the stored start is in seconds.
        now = LoginManager::Instance().getServerTime() / 1000;
        // A stored 0 means never seen. The key must be spelled exactly like this, as it is the one
        // the offer reads its start from.
        LocalStorage::SetInt("firstChageStartTime", c.seenAgo ? now - *c.seenAgo : 0,
                             LocalStorage::Scope::Player);
        int next = 0;
        auto* popup = QKFirstChargeController::createAndPopup(*product, [&next] { ++next; });
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextOf(popup->expireLabel), c.expire);
        // An extra of 100 % doubles the price of $1.99.
        EXPECT_EQ(TextOf(popup->originLabel), "$3.98");
        EXPECT_EQ(TextOf(popup->spinLabel), "1,234");
        EXPECT_EQ(TextOf(popup->coinLabel), "500K");
        EXPECT_EQ(TextOf(popup->discountLabel), "+100% more");
        Close(popup);
        EXPECT_EQ(next, 1);
    }
    // The last case stored now - (-10), which is now + 10. Opening the offer must leave a start
    // that is already there alone, even one in the future, or the countdown would begin again with
    // each popup.
    EXPECT_EQ(LocalStorage::GetInt("firstChageStartTime", 0, LocalStorage::Scope::Player),
              now + 10);
}

TEST_F(OffersTest, TheLoginStepOpensTheFirstPurchaseOfferOnlyWhileThePlayerNeverPaid) {
    bool nextRan = false;
    // The catalogue of the test store has no first-purchase product.
    EXPECT_FALSE(CheckFirstPurchaseOffer([&nextRan] { nextRan = true; }));
    EXPECT_FALSE(nextRan);
}

TEST_F(OffersTest, TheAchievementPackShowsItsWindowAndClosesWhenItRunsOut) {
    // Both durations are 5000 ms, so the window shows 00:00:05 at the start whichever of the two
    // applies. The countLimit of 1 goes with the notice that this is the only window.
    auto pack = AchievementProduct::Parse(json::value(Obj(
        R"({"id":"a.pack","price":999,"priceText":"$9.99","discountPercent":200,"maxPopup":1,
            "dayPopup":1,"islandId":3,"firstDuration":5000,"laterDuration":5000,"countLimit":1,
            "items":[{"itemType":0,"itemCount":100},{"itemType":101,"itemCount":1}]})")));
    // The pack is put straight into the store, as no reply brings it in this test.
    Store().AchievementPack = std::shared_ptr<AchievementProduct>(std::move(pack));
    int next = 0;
    CheckAchievementPack([&next] { ++next; });
    auto* popup = Find<QKAchievementPackController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(TextOf(popup->islandLabel), "3");
    // An extra of 200 % makes (100 + 200) / 100 = 3 times the goods.
    EXPECT_EQ(TextOf(popup->multiplierLabel), "X3");
    EXPECT_EQ(TextOf(popup->expireLabel), "Expires in 00:00:05");
    EXPECT_TRUE(popup->noticeNode->activeSelf()) << "the pack's only window";
    ASSERT_GE(popup->rewardNodes.size(), 2u);
    // The good of type 101 in slot 1 is drawn 10 lower than the coins in slot 0, so the offset
    // depends on the kind of good.
    EXPECT_EQ(popup->rewardNodes[1]->GetChild(0)->transform().position.y, -10) << "a chest";
    EXPECT_EQ(popup->rewardNodes[0]->GetChild(0)->transform().position.y, 0);
    auto* entrance = QKAchievementPackEntranceController::CreateEntranceIcon();
    ASSERT_NE(entrance, nullptr);
    // The node is kept to be read after the window: the icon is hidden then, not destroyed.
    Node* icon = &entrance->node();
    // Six seconds pass the window of five, which has to close the popup, run its continuation,
    // hide the icon and make the pack unavailable.
    Advance(6);
    EXPECT_EQ(Find<QKAchievementPackController>(), nullptr);
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(Store().IsAchievementPackAvailable());
}

}  // namespace
}  // namespace tolvaro
