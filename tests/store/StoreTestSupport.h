/*
 * Builds the JSON a fake game server sends for the store and a fixture that runs the real store
 * manager on it. SetUp logs a player in, asks for the catalogue, answers that request with
 * StoreReply and steps once, so a test body starts with products it can look up. Purchases are
 * then settled by grant messages, which tests push through the fake connection.
 */
#pragma once

#include <string>

#include "data/TableManager.h"
#include "profile/ProfileTestSupport.h"
#include "sdk/PurchaseService.h"
#include "store/StoreManager.h"

namespace tolvaro::testing {

constexpr const char* kGetStore = "logic.logicHandler.getStore";
constexpr const char* kGrantRoute = "logic.logicHandler.grantProduct";

// A catalogue with four coin products, two spin products, three card chests, two boom offers
// (coins 500 then 800) and the daily wheel's product.
inline std::string StoreReply() {
    // Prices are whole numbers and the text repeats the same digits: product("coins1", 99, 0,
    // 1000000) gives price 99, priceText "$99" and one item of type 0 with count 1000000.
    auto product = [](const char* key, int price, int type, int64_t count) {
        return std::string(R"({"id":"com.quillory.velmorastin.)") + key + R"(","price":)" +
               std::to_string(price) + R"(,"priceText":"$)" + std::to_string(price) +
               R"(","items":[{"itemType":)" + std::to_string(type) + R"(,"itemCount":)" +
               std::to_string(count) + "}]}";
    };
    auto chest = [](int n, int type, int price) {
        return std::string(R"({"id":"com.quillory.velmorastin.chest)") + std::to_string(n) +
               R"(","item":{"itemType":)" + std::to_string(type) +
               R"(,"itemCount":1},"price":{"itemType":0,"itemCount":)" + std::to_string(price) +
               "}}";
    };
    return std::string(R"({"type":"S2CGetStore","errorCode":0,)") +
           R"("coinsStore":{"subStoreType":1,"coins":[)" + product("coins1", 99, 0, 1000000) + "," +
           product("coins2", 499, 0, 6000000) + "," + product("coins3", 999, 0, 13000000) + "," +
           product("coins4", 1999, 0, 30000000) + "]}," +
           R"("spinsStore":{"subStoreType":0,"spins":[)" + product("spins1", 199, 2, 100) + "," +
           product("spins2", 499, 2, 300) + "]}," + R"("chestStore":{"subStoreType":4,"chests":[)" +
           chest(1, 100, 500) + "," + chest(2, 101, 2000) + "," + chest(3, 102, 9000) + "]}," +
           R"("boomStore":{"subStoreType":8,"special":[)" + product("boom500", 299, 0, 500) + "," +
           product("boomspins", 299, 2, 150) + "," + product("boom800", 399, 0, 800) + "]}," +
           R"("dailyWheelStore":{"subStoreType":9,"wheel":[)" + product("wheel", 199, 0, 0) + "]}}";
}

// The default items hold 5000 of type 0, far from the 1000000 the catalogue lists for coins1, so a
// balance check shows that the pushed items were credited and not the catalogue's.
inline std::string GrantPush(const std::string& orderId, const std::string& key,
                             const std::string& items = R"([{"itemType":0,"itemCount":5000}])") {
    return R"({"type":"S2CPurchaseGrant","errorCode":0,"orderId":")" + orderId +
           R"(","productId":"com.quillory.velmorastin.)" + key + R"(","items":)" + items +
           R"(,"iapCount":1,"iapTotal":99,"price":77})";
}

// A logged-in player with the store's catalogue loaded.
class StoreTest : public PlayerTest {
  protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(islandId);
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        // This sends the catalogue request that the Reply below answers, so it has to come first,
        // and the player has to exist before it.
        Store().initSoreData(islandId);
        ASSERT_TRUE(Reply(kGetStore, StoreReply()));
        Step(0);
    }
    void TearDown() override {
        // The store goes before the base fixture takes down what it was built on.
        StoreManager::Release();
        PlayerTest::TearDown();
    }
    static StoreManager& Store() { return StoreManager::Instance(); }
    void PushGrant(const std::string& body) {
        connector->Push(Obj(body));
        Step(0);
    }

    int32_t islandId = 3;
};

}  // namespace tolvaro::testing
