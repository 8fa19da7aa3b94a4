/*
 * Follows a percent coupon from the gifts inbox into the store through the installed event wiring.
 * The inbox gets its friends and gifts replies before its rows are read. Tapping Apply in the
 * coupon's row marks the coupon applied, closes the inbox and opens the store, which takes over
 * the inbox's close callback. One test watches the row's countdown; the other walks this whole
 * path and then opens a second inbox, where the coupon is gone.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/EventWiring.h"
#include "cards/CardManager.h"
#include "data/ResUtil.h"
#include "engine/ui/Input.h"
#include "events/ActivityType.h"
#include "events/CouponActivity.h"
#include "events/EventTestSupport.h"
#include "events/GoldenCardTradeActivity.h"
#include "net/LoginManager.h"
#include "social/FacebookManager.h"
#include "social/GiftsManager.h"
#include "social/QKGiftsController.h"
#include "social/SocialServices.h"
#include "store/QKStoreCellController.h"
#include "store/StoreController.h"
#include "store/StoreTestSupport.h"
#include "support/BundleWriter.h"

namespace tolvaro {
namespace {

// A logged-in player with the store's catalogue, whose screens reach the coupon through the
// client's composition.
class CouponWiringTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        InstallEventWiring();
    }
    void TearDown() override {
        // These hooks live outside the fixture, so one left set would still be there for the next
        // test.
        socialServices().couponGift = nullptr;
        socialServices().applyCoupon = nullptr;
        GoldenCardTradeActivity::SetIntroduceOpener(nullptr);
        UIManager::DestroySelf();
        Step(0);
        GiftsManager::Release();
        FacebookManager::Release();
        StoreTest::TearDown();
    }
    // A coupon event without an end, or ending at `end` (server time, ms).
    static CouponActivity& Coupon(int64_t end = -1) {
        // The coupon covers coins1 alone, which leaves coins2 as the product without a discount.
        // Mind the braces: boost::json reads a list of pairs led by strings as an object and other
        // lists as an array, so couponProducts is an array holding one object.
        json::object config{
            {"endTime", end},
            {"couponPercent", 20},
            {"couponCountLimit", 3},
            {"couponProducts",
             {{{"subStoreType", 1}, {"products", {"com.quillory.velmorastin.coins1"}}}}}};
        // Casting to a reference throws if the opened event is of another class, so a wrong type
        // fails here and not in a later check.
        return dynamic_cast<CouponActivity&>(
            testing::OpenEvent(17, ActivityType::COUPON, "coupon", config));
    }
    static QKGiftsController* Inbox() { return UIManager::Instance().FindUI<QKGiftsController>(); }
    // The inbox with its gift list in, friends' rows and all.
    QKGiftsController* OpenInbox(std::function<void()> closed) {
        // Only the result of the gifts reply is checked; the friends reply may find no taker
        // without failing the helper.
        QKGiftsController::createAndPopup(std::move(closed));
        Reply("logic.socialHandler.getFriends",
              R"({"type":"S2CGetFriends","errorCode":0,"friends":[]})");
        EXPECT_TRUE(Reply("logic.socialHandler.getGifts",
                          R"({"type":"S2CGetGifts","errorCode":0,"gifts":[],"friends":[]})"));
        Advance(1);
        return Inbox();
    }
};

TEST_F(CouponWiringTest, TheCouponRowsExpiryCountsDownEverySecond) {
    // 3'600'000 ms is an hour, so the coupon cannot run out during the few seconds the test lets
    // pass.
    CouponActivity& coupon = Coupon(LoginManager::Instance().getServerTime() + 3'600'000);
    QKGiftsController* inbox = OpenInbox({});
    ASSERT_NE(inbox, nullptr);
    Node* row = inbox->spinsTableView->CellForRow(0);
    ASSERT_NE(row, nullptr);
    auto* cell = row->GetComponent<QKGiftsCellController>();
    const std::string opened = cell->couponExpire->text;
    Advance(3);
    // The first check alone would accept any change of text. The second ties the label to the
    // coupon's time left at this very moment, so a label that lags behind fails.
    EXPECT_NE(cell->couponExpire->text, opened);
    EXPECT_EQ(cell->couponExpire->text,
              LocaleManager::LFormat("common_expire_in", coupon.getLeftTimeInStr()));
}

TEST_F(CouponWiringTest, TheInboxLeadsWithTheCouponWhoseApplyOpensTheStoreWithItsPercent) {
    CouponActivity& coupon = Coupon();
    // Counts runs of the close callback: still 0 while the store is open, 1 once the store closes,
    // 2 when the second inbox is closed directly.
    int closed = 0;
    QKGiftsController* inbox = OpenInbox([&] { ++closed; });
    ASSERT_NE(inbox, nullptr);
    ASSERT_TRUE(inbox->coupon);
    Node* row = inbox->spinsTableView->CellForRow(0);
    ASSERT_NE(row, nullptr);
    auto* cell = row->GetComponent<QKGiftsCellController>();
    EXPECT_TRUE(cell->couponNode->activeSelf());
    EXPECT_EQ(cell->couponLabel->text, CouponTexts::For(coupon).gift);
    EXPECT_FALSE(cell->nameLabel->node().activeSelf());

    ASSERT_TRUE(Input::Tap(*row->Find("Coupon/Apply"))) << Input::LastMiss();
    Advance(1);
    EXPECT_TRUE(coupon.isApplied());
    EXPECT_EQ(Inbox(), nullptr);
    EXPECT_EQ(closed, 0) << "the store holds the inbox's close action";
    auto* store = UIManager::Instance().FindUI<StoreController>();
    ASSERT_NE(store, nullptr);
    // at() throws when the store has no such product, so a misspelt key cannot pass for a product
    // at 0 percent.
    auto percent = [store](const char* key) {
        return dynamic_cast<QKStoreCellController*>(
                   store->sections()
                       .storeDic()
                       .at(std::string("com.quillory.velmorastin.") + key)
                       .Get())
            ->couponPercent;
    };
    // The discount goes by product: coins1 is in the coupon's list and shows 20, coins2 is not and
    // stays at 0.
    EXPECT_EQ(percent("coins1"), 20);
    EXPECT_EQ(percent("coins2"), 0);
    Node* title = store->sections().Block(ItemType::Coin)->Find("CouponCell");
    ASSERT_NE(title, nullptr) << "the coins section names the coupon";
    EXPECT_EQ(title->GetComponent<Text>()->text,
              LocaleManager::LFormat("coupon_store_coin", "<color=#FF327B>20%</color>"));
    // The coupon's title belongs to the coins section; the spins section must not get one.
    EXPECT_EQ(store->sections().Block(ItemType::Spins)->Find("CouponCell"), nullptr);
    store->onClose();
    Advance(1);
    EXPECT_EQ(closed, 1);

    // Applied, the coupon no longer waits in the inbox.
    OpenInbox([&] { ++closed; });
    ASSERT_NE(Inbox(), nullptr);
    EXPECT_FALSE(Inbox()->coupon);
    // No store takes over the callback this time, so the inbox has to run it itself.
    Inbox()->Close();
    Advance(1);
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace tolvaro
