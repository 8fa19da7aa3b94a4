#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/ClientScenes.h"
#include "app/SceneManager.h"
#include "app/checks/CheckManager.h"
#include "cards/CardManager.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Input.h"
#include "profile/HProfileManager.h"
#include "sdk/PurchaseService.h"
#include "store/QKStoreRewardController.h"
#include "store/StoreController.h"
#include "store/StoreManager.h"
#include "support/LiveClientTest.h"
#include "support/LoginOffers.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kGetStore = "logic.logicHandler.getStore";
constexpr const char* kGrant = "logic.logicHandler.grantProduct";
constexpr const char* kCoins1 = "com.quillory.velmorastin.coins1";

// The store of the guest against the local server: the catalogue, a card chest bought with
// coins and a purchase granted by the server's push.
class IntegrationStoreTest : public testing::LiveClientTest {
  protected:
    void LogIn() {
        SceneLoader::LoadScene(ClientScenes::kLoginScene);
        ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
        ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
        ASSERT_TRUE(WaitFor(InPlayerScene, 20)) << "no player scene";
    }
    static StoreManager& Store() { return StoreManager::Instance(); }
    static int64_t Coins() { return HProfileManager::Instance().Coins(); }
};

TEST_F(IntegrationStoreTest, TheCatalogueLoadsOnceForTwoWaitersAndAChestIsBoughtWithCoins) {
    // The login's catalogue request is held back a moment, so both screens below wait for it.
    ASSERT_TRUE(Server().DelayReply(kGetStore, 5000));
    SceneLoader::LoadScene(ClientScenes::kLoginScene);
    ASSERT_TRUE(WaitFor([] { return Login() && Login()->LoginNodeShown(); }));
    ASSERT_TRUE(Input::Tap("LoginUI/LoginNode/BtnGuest")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([this] { return !Server().Requests(kGetStore).empty(); }, 20));
    std::vector<std::string> heard;
    const int32_t island = HProfileManager::Instance().IslandId();
    Store().getStoreData(island, [&](const std::string& r) { heard.push_back(r); });
    Store().getStoreData(island, [&](const std::string& r) { heard.push_back(r); });
    EXPECT_TRUE(heard.empty());  // both wait for the one reply
    ASSERT_TRUE(WaitFor([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_EQ(Server().Requests(kGetStore).size(), 1u);
    EXPECT_EQ(Store().getChestProducts().size(), 3u);
    ASSERT_TRUE(WaitFor(InPlayerScene, 20)) << "no player scene";

    // Nothing else changes the coins while the chest is bought; the player closes the login's
    // offers.
    ASSERT_TRUE(WaitFor([] {
        testing::CloseLoginOffer();
        return CheckManager::HasInstance() &&
               !CheckManager::Instance().Running(CheckManager::Queue::Login);
    }));
    // The store popup on its card chests; the first chest is bought.
    bool opened = false;
    StoreController::createAndPopup(
        2, [&] { opened = true; }, nullptr);
    ASSERT_TRUE(WaitFor([&] { return opened; }));
    auto* store = UIManager::Instance().FindUI<StoreController>();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->sections().CellCount(ItemType::Card), 3u);
    EXPECT_EQ(Server().Requests(kGetStore).size(), 1u);
    const int64_t before = Coins();
    const std::string cell =
        "UIRoot/PopupRoot/StoreController000/TableView/Content/Card_view/card/";
    Node* row = SceneLoader::FindNode(cell);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Input::Tap(cell + row->GetChild(0)->name() + "/BuyButton")) << Input::LastMiss();
    ASSERT_TRUE(WaitFor([&] { return Coins() == before - 20000; })) << Coins();
    const auto bought = Server().Requests("logic.logicHandler.buyChest");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].body.at("chestProductId"), "com.quillory.velmorastin.chest1");
    EXPECT_FALSE(store->purchases().buyCardChestNetFlag());
}

TEST_F(IntegrationStoreTest, APurchaseIsGrantedByPushAndCreditedOnceWhenThePushRepeats) {
    LogIn();
    ASSERT_TRUE(WaitFor([] { return StoreManager::HasInstance() && Store().isInit(); }));
    sdk::PurchaseService& platform = sdk::PurchaseService::Instance();
    platform.SetListedProduct({kCoins1, "US$0.99", "Coins", 0.99});
    // The server grants each order once for as long as it runs: a fresh order every run.
    const std::string order =
        "it-order-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    platform.QueuePurchase(sdk::PurchaseService::Purchased(order));
    Product* product = Store().getProductById(kCoins1);
    ASSERT_NE(product, nullptr);
    const int64_t before = Coins();
    ASSERT_TRUE(Store().buyProduct(*product));
    ASSERT_TRUE(WaitFor([] { return UIManager::Instance().FindUI<QKStoreRewardController>(); }));
    const auto sent = Server().Requests(kGrant);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.at("orderId"), json::value(order));
    // The server may push the grant before it answers the order's record, and the order is
    // finished on that answer: the popup can come first.
    ASSERT_TRUE(WaitFor([&] { return !platform.Finished().empty(); }));
    EXPECT_EQ(platform.Finished(), std::vector<std::string>{order});
    EXPECT_EQ(Coins(), before);  // nothing credited until the goods are collected

    // The server pushes the same grant again: it is neither shown nor credited twice.
    json::object repeat{
        {"type", "S2CPurchaseGrant"},
        {"errorCode", 0},
        {"orderId", order},
        {"productId", kCoins1},
        {"items", json::array{json::object{{"itemType", 0}, {"itemCount", 100000}}}}};
    ASSERT_TRUE(Server().Push(repeat));
    Pump(0.5);
    UIManager::Instance().FindUI<QKStoreRewardController>()->onCollect();
    ASSERT_TRUE(WaitFor([] { return !UIManager::Instance().FindUI<QKStoreRewardController>(); }));
    Pump(1);
    EXPECT_EQ(Coins(), before + 100000);
    EXPECT_EQ(Store().queuedRewards(), 0u);
    EXPECT_FALSE(Store().purchaseInProgress());
    EXPECT_GE(HProfileManager::Instance().Profile().iapCount, 1);
}

TEST_F(IntegrationStoreTest, AnOrderTheServerNeverAnsweredIsSentAgainAfterTheRelogin) {
    LogIn();
    ASSERT_TRUE(WaitFor([] { return StoreManager::HasInstance() && Store().isInit(); }));
    sdk::PurchaseService& platform = sdk::PurchaseService::Instance();
    platform.SetListedProduct({kCoins1, "US$0.99", "Coins", 0.99});
    const std::string order =
        "it-order-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    platform.QueuePurchase(sdk::PurchaseService::Purchased(order));
    const int64_t before = Coins();
    // This client's player, as the server knows it from the catalogue's request.
    const auto asked = Server().Requests(kGetStore);
    ASSERT_FALSE(asked.empty());
    ASSERT_TRUE(asked.back().uid.has_value());
    const auto me = testing::DevServerTarget::Uid(*asked.back().uid);
    // The first record of the order gets no answer: the purchase ends, the order is kept.
    ASSERT_TRUE(Server().Withhold(kGrant, 1, me));
    ASSERT_TRUE(Store().buyProduct(*Store().getProductById(kCoins1)));
    ASSERT_TRUE(
        WaitFor([] { return !Store().purchaseInProgress(); }, StoreManager::kGrantTimeout + 5));
    EXPECT_EQ(Store().unfinishedOrders(), 1u);
    EXPECT_TRUE(platform.Finished().empty());

    // The connection drops; the relogin sends the order again and the server grants it.
    ASSERT_EQ(Server().Drop(me), 1);
    ASSERT_TRUE(
        WaitFor([] { return UIManager::Instance().FindUI<QKStoreRewardController>(); }, 20));
    ASSERT_TRUE(WaitFor([&] { return !platform.Finished().empty(); }));
    EXPECT_EQ(platform.Finished(), std::vector<std::string>{order});
    EXPECT_EQ(Server().Requests(kGrant).size(), 2u);
    UIManager::Instance().FindUI<QKStoreRewardController>()->onCollect();
    ASSERT_TRUE(WaitFor([] { return !UIManager::Instance().FindUI<QKStoreRewardController>(); }));
    Pump(1);
    EXPECT_EQ(Coins(), before + 100000);
    EXPECT_EQ(Store().unfinishedOrders(), 0u);
    EXPECT_TRUE(platform.Unfinished().empty());
}

}  // namespace
}  // namespace tolvaro
