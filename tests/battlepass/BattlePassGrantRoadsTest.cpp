/*
 * Follows a bought battle pass from the store to the screens when the server's grant arrives late,
 * after a reconnect, or while the purchase screen is up. The fixture loads a catalogue with the
 * pass and lists the same product on the platform. One helper buys and lets the store's wait run
 * out; the other pushes the grant, checks that the open main screen unlocks, and tries to buy
 * again. The helpers must run in that order, as the second expects exactly one platform purchase
 * so far.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

#include "app/EventGameWiring.h"
#include "battlepass/BattlePassActivity.h"
#include "battlepass/BattlePassBuyController.h"
#include "battlepass/BattlePassCells.h"
#include "battlepass/BattlePassIntroduceController.h"
#include "battlepass/BattlePassTestSupport.h"
#include "core/EventManager.h"
#include "events/ActivityFactory.h"
#include "events/EventTestSupport.h"
#include "net/messages/StoreMessages.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreTestSupport.h"

namespace tolvaro {
namespace {

using Purchase = sdk::PurchaseService;

// The catalogue, the platform's listing and the grant must all carry this same id for the store to
// match them.
constexpr const char* kPass = "com.quillory.velmorastin.battlepass";

std::string PassCatalogue() {
    return std::string(R"({"type":"S2CGetStore","errorCode":0,"passStore":{"subStoreType":15,)") +
           R"("products":[{"id":")" + kPass +
           R"(","price":999,"priceText":"$9.99","items":[{"itemType":0,"itemCount":1}]}]}})";
}

// The server's grant of the pass: the goods and the event record that now owns the pass.
std::string PassGrant(const std::string& orderId) {
    // The record keeps the 12 badges the tests open the pass with, so ownership, not progress, is
    // what unlocks the rows.
    return R"({"type":"S2CPurchaseGrant","errorCode":0,"orderId":")" + orderId +
           R"(","productId":")" + kPass +
           R"(","items":[{"itemType":0,"itemCount":1}],"iapCount":1,"iapTotal":999,)" +
           R"("activityList":[{"activityId":23,"activityType":23,"activityStatus":1,)" +
           R"("startTime":0,"endTime":4102444800000,"passActive":1,"collectCount":12,)" +
           R"("passQuestInfoMap":{}}]})";
}

// The pass bought through the real store, the platform's stand-in and the fake connection,
// with the grant arriving after the purchase screen has gone.
class BattlePassGrantRoadsTest : public testing::StoreTest {
  protected:
    // The makers and the artwork have to be in place before a test opens the pass, and the
    // catalogue before it buys.
    void SetUp() override {
        StoreTest::SetUp();
        RegisterEventGameMakers();
        testing::WriteShippedEventBundle("battle_pass");
        QKS2CGetStore catalogue;
        catalogue.Parse(boost::json::parse(PassCatalogue()));
        Store().onGetStoreResponse(catalogue);
        Step(0);
        Purchase::Instance().SetListedProduct({kPass, "9,99 €", "Pass", 10.99});
        redDots = EventManager::Instance().AddListener(EventManager::Keys::RefreshBattlePassRedDot,
                                                       [this](IEventParam*) { ++redDotRaised; });
    }
    void TearDown() override {
        // The listener writes to this fixture, so it is disconnected before anything else is taken
        // down.
        redDots.Disconnect();
        ClearActivityMakers();
        StoreTest::TearDown();
    }
    static BattlePassIntroduceController* Main() {
        return UIManager::Instance().FindUI<BattlePassIntroduceController>();
    }
    static BattlePassBuyController* Buy() {
        return UIManager::Instance().FindUI<BattlePassBuyController>();
    }
    static size_t PlatformBuys() {
        return Purchase::Instance().Calls().CallsOf("PurchaseService", "BuyProduct").size();
    }
    // A null component or a missing node counts as not shown, so callers need no null checks of
    // their own.
    static bool Shown(Component* c, const char* path) {
        Node* n = c ? c->node().Find(path) : nullptr;
        return n && n->activeSelf();
    }

    // Opens the main screen, buys the pass from its purchase screen and lets the store's wait
    // for the grant run out; the player then closes the purchase screen.
    BattlePassActivity& BuyAndCloseBeforeTheGrant(const std::string& orderId) {
        BattlePassActivity& pass = testing::OpenPass(testing::PassRecord(12));
        pass.openBattlePassMain(nullptr, false);
        Advance(3);
        // EXPECT is used here because the fatal ASSERT returns without a value, which does not
        // compile in a function that returns a reference.
        EXPECT_NE(Main(), nullptr);
        Main()->onActive();
        EXPECT_NE(Buy(), nullptr);
        // The platform's answer is queued before the buy, so the purchase finds it as soon as it
        // starts.
        Purchase::Instance().QueuePurchase(Purchase::Purchased(orderId));
        Buy()->onBuy();
        Step(0);
        EXPECT_EQ(PlatformBuys(), 1u);
        // Goes one second past the store's limit with no grant pushed; the store must then stop
        // waiting although the platform has sold the pass.
        Advance(StoreManager::kGrantTimeout + 1, 1);
        EXPECT_FALSE(Store().purchaseInProgress());
        Buy()->onClose();
        Advance(1);
        EXPECT_EQ(Buy(), nullptr);
        return pass;
    }

    // The grant reaches the record; the open main screen follows it and no road buys again.
    void ExpectTheGrantFollowed(BattlePassActivity& pass, const std::string& orderId) {
        // Cleared so that only the signals raised by the grant count below.
        redDotRaised = 0;
        connector->Push(Obj(PassGrant(orderId)));
        Step(0);
        EXPECT_TRUE(pass.isPassActive());
        EXPECT_GE(redDotRaised, 1);
        ASSERT_NE(Main(), nullptr);
        EXPECT_FALSE(Main()->_buyFlag);
        // With 12 badges the row at index 1 has been reached, so owning the pass turns its lock
        // into a claim button.
        BattlePassCellController* row = Main()->cellControllerList.at(1).Get();
        EXPECT_TRUE(Shown(row, "PassClaimButton"));
        EXPECT_FALSE(Shown(row, "Lock"));

        Main()->onActive();
        EXPECT_EQ(Buy(), nullptr) << "the header no longer offers the pass";
        // Opens a purchase screen directly, past the header that now refuses, to show that the
        // screen itself won't buy an owned pass either.
        BattlePassBuyController* again = BattlePassBuyController::createAndPopup(23, Main());
        ASSERT_NE(again, nullptr);
        again->onBuy();
        Step(0);
        // The count covers the whole test, so the 1 is the first purchase.
        EXPECT_EQ(PlatformBuys(), 1u) << "a second purchase was started";
        Advance(1);
        EXPECT_EQ(Buy(), nullptr) << "a purchase screen closes once the pass is owned";
    }

    ScopedConnection redDots;
    int redDotRaised = 0;
};

TEST_F(BattlePassGrantRoadsTest, AGrantAfterTheStoresWaitUnlocksTheOpenMainScreen) {
    BattlePassActivity& pass = BuyAndCloseBeforeTheGrant("o-1");
    ExpectTheGrantFollowed(pass, "o-1");
}

TEST_F(BattlePassGrantRoadsTest, AnOrderSentAgainAtAReconnectUnlocksTheOpenMainScreen) {
    BattlePassActivity& pass = BuyAndCloseBeforeTheGrant("o-2");
    // The grant for o-2 has not come yet, so the reconnect makes the store send the order again.
    // The reply below only accepts the order; the goods and the record follow with the pushed
    // grant.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnReconnectSuccess);
    Step(0);
    ASSERT_TRUE(
        Reply(testing::kGrantRoute, R"({"type":"S2CGrantProduct","errorCode":0,"orderId":"o-2"})"));
    ExpectTheGrantFollowed(pass, "o-2");
}

// Nothing is bought here: both grants are simply pushed. Which screen presents one depends on
// whether the purchase screen is up when it arrives.
TEST_F(BattlePassGrantRoadsTest, AGrantGoesToThePurchaseScreenWhileItShowsElseToTheRewardPopup) {
    BattlePassActivity& pass = testing::OpenPass(testing::PassRecord(12));
    pass.openBattlePassMain(nullptr, false);
    Advance(3);
    ASSERT_NE(Main(), nullptr);
    Main()->onActive();
    ASSERT_NE(Buy(), nullptr);
    EXPECT_TRUE(Store().battlePassGrantsPresented());
    connector->Push(Obj(PassGrant("o-3")));
    Step(0);
    EXPECT_TRUE(pass.isPassActive());
    EXPECT_EQ(UIManager::Instance().FindUI<QKStoreRewardController>(), nullptr);
    Advance(1);
    EXPECT_EQ(Buy(), nullptr) << "the screen closes once it showed the grant";
    EXPECT_FALSE(Store().battlePassGrantsPresented());

    // A new order id, so this is a second grant and not a repeat of o-3.
    connector->Push(Obj(PassGrant("o-4")));
    Step(0);
    EXPECT_NE(UIManager::Instance().FindUI<QKStoreRewardController>(), nullptr)
        << "with no purchase screen up, the store shows the grant itself";
}

}  // namespace
}  // namespace tolvaro
