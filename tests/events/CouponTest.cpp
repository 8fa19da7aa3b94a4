/*
 * Exercises the coupon event from its configuration to the screens the player meets: the products
 * it covers, when it counts as open, its texts, the discount of an applied coupon and the
 * introduction shown by the login check. Coupon() puts a record and a configuration into the
 * activity manager and returns the object the manager made, so the static queries of
 * CouponActivity see the same event as the test. Tests that need the introduction call
 * WriteIntroduce() first, because it comes from the event's bundle on disk. The applied mark lies
 * in LocalStorage and so outlives a coupon that is opened again.
 */
#include "events/CouponActivity.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/LocalStorage.h"
#include "core/LocaleManager.h"
#include "data/ResUtil.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/EventTestSupport.h"
#include "net/LoginManager.h"
#include "profile/ProfileTestSupport.h"
#include "social/QKGiftsController.h"
#include "support/BundleWriter.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

// One element of `couponProducts`: Entry(6, {"g1", "g2"}) gives
// {"subStoreType":6,"products":["g1","g2"]}.
json::object Entry(int32_t subStoreType, std::vector<std::string> products) {
    json::array ids;
    for (const std::string& p : products)
        ids.emplace_back(p);
    return {{"subStoreType", subStoreType}, {"products", ids}};
}

class CouponTest : public testing::PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
    }
    // A coupon of 20% with `buyCount` purchases made of a limit of 3.
    static CouponActivity& Coupon(int32_t id, json::array products, int32_t buyCount = 0,
                                  std::optional<int32_t> limit = 3) {
        json::object config{{"couponPercent", 20}, {"couponProducts", products}};
        // Without a limit the key is left out altogether rather than written as 0, which is what
        // the last case of the limit test needs.
        if (limit)
            config["couponCountLimit"] = *limit;
        ActivityData record = testing::EventRecord(id, ActivityType::COUPON);
        // The purchases belong to the player's record, while percent, products and limit belong to
        // the configuration.
        record.buyCount = buyCount;
        // The cast is to a reference, so an object of another type throws std::bad_cast here
        // instead of failing later in the test.
        return dynamic_cast<CouponActivity&>(
            testing::OpenEvent(id, ActivityType::COUPON, "coupon", config, record));
    }
    // Writes the bundle under the name "coupon", the same name Coupon() gives the event. Until
    // this has run, the login check finds no introduction and goes straight on.
    static void WriteIntroduce() {
        json::array children;
        for (const char* label :
             {"TimeLabel", "TipLabel", "PercentLabel", "ContentLabel", "ValueLabel"})
            children.push_back(json::object{{"name", label}, {"components", {{{"type", "Text"}}}}});
        // The centres lie 450 apart in y and each button is 80 high, so they do not overlap and a
        // tap on one cannot land on the other.
        for (const auto& [button, y] : {std::pair{"Button", -200}, std::pair{"CloseButton", 250}})
            children.push_back(json::object{
                {"name", button},
                {"position", {0, y}},
                {"size", {200, 80}},
                {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
        testing::WriteBundle(
            std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / "coupon.bdl",
            {{"IntroductionPopup.json",
              boost::json::serialize(
                  json::object{{"name", "IntroductionPopup"}, {"children", children}})}});
    }
    // Null while no introduction is open; the tests use this both to reach the popup and to prove
    // its absence.
    static CouponIntroduceController* Intro() {
        return UIManager::Instance().FindUI<CouponIntroduceController>();
    }
    static QKGiftsController* Inbox() { return UIManager::Instance().FindUI<QKGiftsController>(); }
};

// Type 1 maps to coins, 6 to gems, and 2, 3 and 9 to spins. A repeated kind keeps its first place
// but takes the later list: the entries 6, 1, 9, 1 give gems, coins, spins, with "c2" in place of
// "c" for the coins.
TEST_F(CouponTest, ProductEntriesMapToTheStoreSectionsInTheOrderFirstConfigured) {
    using Lists = CouponActivity::ProductLists;
    struct Case {
        const char* what;
        json::array entries;
        Lists lists;
    } cases[] = {
        {"coins", {Entry(1, {"c1"})}, {{ItemType::Coin, {"c1"}}}},
        {"gems", {Entry(6, {"g1", "g2"})}, {{ItemType::Gem, {"g1", "g2"}}}},
        {"2 and 3 are both spins; the later list wins",
         {Entry(2, {"s1"}), Entry(3, {"s2"})},
         {{ItemType::Spins, {"s2"}}}},
        {"order of first appearance",
         {Entry(6, {"g"}), Entry(1, {"c"}), Entry(9, {"s"}), Entry(1, {"c2"})},
         {{ItemType::Gem, {"g"}}, {ItemType::Coin, {"c2"}}, {ItemType::Spins, {"s"}}}},
        {"none", {}, {}},
    };
    // Each case opens event 17 again, so the new configuration has to replace the products of the
    // case before.
    for (const Case& c : cases) {
        CouponActivity& coupon = Coupon(17, c.entries);
        EXPECT_EQ(coupon.getCouponProducts(), c.lists) << c.what;
    }
    // The last case left the coupon without products, so it is opened once more with coins.
    CouponActivity& coupon = Coupon(17, {Entry(1, {"c1"})});
    EXPECT_EQ(coupon.getCouponPercent(), 20);
    ASSERT_NE(coupon.getCouponProducts(ItemType::Coin), nullptr);
    // A kind that was not configured gives null, not an empty list, so callers must check before
    // reading.
    EXPECT_EQ(coupon.getCouponProducts(ItemType::Spins), nullptr);
}

TEST_F(CouponTest, TheCouponStaysOpenWhilePurchasesStayBelowTheLimit) {
    struct Case {
        int32_t buyCount;
        std::optional<int32_t> limit;
        // The limit itself is already too many: 2 of 3 is open, 3 of 3 is not. With no limit
        // configured the coupon is closed even at 0 purchases.
        bool open;
    } cases[] = {{0, 3, true}, {2, 3, true}, {3, 3, false}, {0, std::nullopt, false}};
    for (const Case& c : cases) {
        CouponActivity& coupon = Coupon(17, {Entry(1, {"c1"})}, c.buyCount, c.limit);
        EXPECT_EQ(coupon.isOpen(), c.open) << c.buyCount;
        EXPECT_EQ(coupon.isAvaliable(), c.open) << c.buyCount;
        EXPECT_EQ(CouponActivity::getOpenCoupon() != nullptr, c.open) << c.buyCount;
    }
    CouponActivity& coupon = Coupon(17, {Entry(1, {"c1"})});
    // Only the record's open flag changes; the count stays at 0 of 3. isOpen() follows the flag,
    // while isAvaliable() looks at the count alone, so the two now differ.
    testing::CloseEvent(17);
    EXPECT_FALSE(coupon.isOpen());
    EXPECT_TRUE(coupon.isAvaliable()) << "below the limit, whatever the record says";
}

// Coins and spins are wrapped in a colour tag, gems use their text as it is, and a kind the coupon
// does not describe gives an empty string.
TEST_F(CouponTest, TheTextsNameEachKindInItsColour) {
    EXPECT_EQ(CouponActivity::getItemDes(ItemType::Coin),
              "<color=#FEED23>" + LocaleManager::L("common_coins") + "</color>");
    EXPECT_EQ(CouponActivity::getItemDes(ItemType::Spins),
              "<color=#6DF3FF>" + LocaleManager::L("common_spins") + "</color>");
    EXPECT_EQ(CouponActivity::getItemDes(ItemType::Gem), LocaleManager::L("reward_gems"));
    EXPECT_EQ(CouponActivity::getItemDes(ItemType::Shield), "");

    const std::string coins = CouponActivity::getItemDes(ItemType::Coin);
    const std::string spins = CouponActivity::getItemDes(ItemType::Spins);
    const std::string gems = CouponActivity::getItemDes(ItemType::Gem);
    // The number of kinds picks the text, from purchase1 and more1 up to purchase3 and more3, and
    // the names fill it in configured order. In the value text a line break goes before the first
    // name only.
    struct Case {
        json::array entries;
        std::string content, value;
    } cases[] = {
        {{Entry(1, {"c"})},
         LocaleManager::LFormat("coupon_popup_desc_purchase1", "20%", coins),
         LocaleManager::LFormat("coupon_popup_desc_more1", "\n" + coins)},
        {{Entry(2, {"s"}), Entry(1, {"c"})},
         LocaleManager::LFormat("coupon_popup_desc_purchase2", "20%", spins, coins),
         LocaleManager::LFormat("coupon_popup_desc_more2", "\n" + spins, coins)},
        {{Entry(6, {"g"}), Entry(2, {"s"}), Entry(1, {"c"})},
         LocaleManager::LFormat("coupon_popup_desc_purchase3", "20%", gems, spins, coins),
         LocaleManager::LFormat("coupon_popup_desc_more3", "\n" + gems, spins, coins)},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // With no products the content and value are empty, but the percent is still "20%".
        const CouponTexts t = CouponTexts::For(Coupon(17, c.entries));
        EXPECT_EQ(t.percent, "20%");
        EXPECT_EQ(t.content, c.content);
        EXPECT_EQ(t.value, c.value);
    }
}

TEST_F(CouponTest, AnAppliedCouponMarksItsProductsForThisPlayerOnly) {
    CouponActivity& coupon = Coupon(17, {Entry(1, {"com.x.coins1"})});
    EXPECT_EQ(CouponActivity::getAppliedPercent("com.x.coins1"), 0) << "not applied yet";
    coupon.applyCoupon();
    EXPECT_TRUE(coupon.isApplied());
    EXPECT_EQ(CouponActivity::getAppliedPercent("com.x.coins1"), 20);
    EXPECT_EQ(CouponActivity::getAppliedPercent("com.x.coins2"), 0) << "not a coupon product";
    // What is stored is the event's id, under a key that starts with the player's prefix. The
    // coupon with id 18 below therefore does not count as applied, though it covers the same
    // product.
    EXPECT_EQ(LocalStorage::GetInt("p1_CouponAppliedId"), 17) << "stored per player";
    EXPECT_FALSE(Coupon(18, {Entry(1, {"com.x.coins1"})}).isApplied())
        << "a new coupon starts not applied";
    // Event 17 is opened again with 3 purchases of 3. The stored id still matches, so it is the
    // spent limit that takes the discount away.
    Coupon(17, {Entry(1, {"com.x.coins1"})}, 3);
    EXPECT_EQ(CouponActivity::getAppliedPercent("com.x.coins1"), 0) << "used up";
}

TEST_F(CouponTest, AnAppliedCouponGivesNothingAfterItsEnd) {
    const int64_t now = LoginManager::Instance().getServerTime();
    // Built by hand because OpenEvent() gives its configuration no end. Both configuration and
    // record get the same end, 5000 ms from now.
    json::object config = testing::EventConfig(17, ActivityType::COUPON, "coupon", 0, now + 5000);
    config["couponPercent"] = 20;
    config["couponCountLimit"] = 3;
    config["couponProducts"] = json::array{Entry(1, {"com.x.coins1"})};
    // The record goes in before the event is created, the same order OpenEvent() keeps.
    ActivityManager::Instance().updateOneActivity(
        testing::EventRecord(17, ActivityType::COUPON, true, now + 5000), false);
    ActivityManager::Instance().createOneActivity(config);
    auto* coupon = dynamic_cast<CouponActivity*>(ActivityManager::Instance().getActivity(17));
    ASSERT_NE(coupon, nullptr);
    coupon->applyCoupon();
    EXPECT_EQ(CouponActivity::getAppliedPercent("com.x.coins1"), 20);
    EXPECT_TRUE(CouponActivity::getAppliedStoreTitle(ItemType::Coin).has_value());
    // Advance() counts seconds, so 6 passes the end by about one second. No reply arrives
    // meanwhile: the clock alone closes the coupon, and the discount and store title go with it
    // although it is still marked as applied.
    Advance(6);
    EXPECT_FALSE(coupon->isOpen());
    EXPECT_EQ(CouponActivity::getOpenCoupon(), nullptr);
    EXPECT_EQ(CouponActivity::getAppliedPercent("com.x.coins1"), 0);
    EXPECT_FALSE(CouponActivity::getAppliedStoreTitle(ItemType::Coin).has_value());
}

TEST_F(CouponTest, TheLoginCheckGoesOnOnceWhenThereIsNothingToIntroduce) {
    // The counter is never set back, so the values 1, 2 and 3 show that each check went on exactly
    // once.
    int nexts = 0;
    CouponActivity::checkCoupon([&] { ++nexts; });
    EXPECT_EQ(nexts, 1) << "no coupon";
    CouponActivity& coupon = Coupon(17, {Entry(1, {"c"})});
    CouponActivity::checkCoupon([&] { ++nexts; });
    EXPECT_EQ(nexts, 2) << "no introduction in the event's bundle";
    EXPECT_EQ(Intro(), nullptr);
    // With the bundle now in place, being applied is the only reason left for the check to skip
    // the introduction.
    WriteIntroduce();
    coupon.applyCoupon();
    CouponActivity::checkCoupon([&] { ++nexts; });
    EXPECT_EQ(nexts, 3) << "applied";
    EXPECT_EQ(Intro(), nullptr);
}

TEST_F(CouponTest, TheIntroductionLeadsToTheInboxWhichTakesTheCheckOn) {
    WriteIntroduce();
    Coupon(17, {Entry(1, {"c"}), Entry(2, {"s"})});
    int nexts = 0;
    // An open coupon that is not applied and has an introduction stops the check; `nexts` stays at
    // 0 until the whole chain of screens is done.
    CouponActivity::checkCoupon([&] { ++nexts; });
    CouponIntroduceController* intro = Intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->node().Find("PercentLabel")->GetComponent<Text>()->text, "20%");
    EXPECT_EQ(intro->node().Find("Button/Label")->GetComponent<Text>()->text,
              LocaleManager::L("coupon_button_claim"));
    Advance(1);
    ASSERT_TRUE(Input::Tap(*intro->node().Find("Button"))) << Input::LastMiss();
    Advance(1);
    EXPECT_EQ(Intro(), nullptr);
    ASSERT_NE(Inbox(), nullptr);
    EXPECT_EQ(nexts, 0) << "the inbox holds the check";
    // The continuation passed from the introduction to the inbox, so closing the inbox is what
    // finally runs it.
    Inbox()->Close();
    Advance(1);
    EXPECT_EQ(nexts, 1);
}

TEST_F(CouponTest, ClosingTheIntroductionOfAnAppliedCouponOpensNothingAndGoesOnOnce) {
    WriteIntroduce();
    CouponActivity& coupon = Coupon(17, {Entry(1, {"c"})});
    coupon.applyCoupon();
    int nexts = 0;
    // Opened directly, since checkCoupon() would pass over a coupon that is already applied.
    coupon.openIntroducePopup([&] { ++nexts; });
    ASSERT_NE(Intro(), nullptr);
    Advance(1);
    ASSERT_TRUE(Input::Tap(*Intro()->node().Find("CloseButton"))) << Input::LastMiss();
    Advance(1);
    EXPECT_EQ(Intro(), nullptr);
    EXPECT_EQ(Inbox(), nullptr);
    EXPECT_EQ(nexts, 1);
    // The icon's tap has no continuation.
    coupon.onEntranceClicked();
    ASSERT_NE(Intro(), nullptr);
    Intro()->Close();
    Advance(1);
    // Still 1: the callback of the first opening was not kept for the second.
    EXPECT_EQ(nexts, 1);
}

}  // namespace
}  // namespace tolvaro
