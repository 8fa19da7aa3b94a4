#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "model/ChestProduct.h"
#include "model/Item.h"
#include "model/Product.h"
#include "model/Reward.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"
#include "sdk/PurchaseService.h"
#include "store/AchievementPackData.h"
#include "store/ChestPurchases.h"
#include "store/FreeTierClaims.h"
#include "store/StoreAsks.h"
#include "store/UnfinishedOrders.h"

namespace tolvaro {

class QKS2CGetStore;
class QKS2CPurchaseGrant;
class UIPopupBase;

// "S2CProtoEvent": a grant message the store passes on to the offer screen that presents it.
struct s2cProtoParam : IEventParam {
    std::shared_ptr<QKS2C> QKS2CProto;
};

// Everything the client knows about what can be bought: the catalogue of the player's island
// (fetched from the server, fetched again on a new island), the offers that come with events,
// the trigger and achievement packs, the prices the platform's store reports, the purchase of
// a product and the server's grants, which are credited and shown one after another. Goods are
// credited only from the server's pushed grant, once per order. Main thread only.
class StoreManager : public Singleton<StoreManager> {
  public:
    using Products = std::vector<std::shared_ptr<Product>>;
    // Told "ok" when the catalogue is in, "reset" when a catalogue of another island was asked
    // for instead, "error" when it did not come after the bounded retries; exactly once.
    using InitCallback = std::function<void(const std::string& result)>;

    static constexpr double kRequestTimeout = 10;
    static constexpr double kRetrySeconds = 5;
    // Attempts at the catalogue before the waiting screens are told it did not come.
    static constexpr int kMaxAttempts = 6;
    // How long a purchase waits for the server to record its order, and then for the grant;
    // also how long an order cut with its connection waits for the relogin that sends it again.
    static constexpr double kGrantTimeout = 30;
    // Relogins an order cut with its connection waits for; past them it is sent again at the
    // next login or reconnect, as one that timed out.
    static constexpr int kOrderReloginResends = 1;
    // Order ids remembered so that a grant pushed twice is credited once.
    static constexpr size_t kRememberedOrders = 256;

    // One granted purchase waiting to be shown.
    struct RewardItem {
        std::string productId;
        std::vector<Item> items;
        std::optional<std::vector<Reward>> rewards;
    };

    // Drops the handlers, the listeners, the request in flight and the instance.
    static void Release();

    // ---- the catalogue ----
    void initSoreData(int32_t islandId, InitCallback callback = {});
    void getStoreData(int32_t islandId, InitCallback callback);
    void resetStoreData(int32_t islandId, InitCallback callback);
    void onGetStoreResponse(const QKS2CGetStore& reply);
    void updateActivityProducts(const std::optional<Products>& superSaleStore,
                                const std::optional<Products>& multiTiersStore);
    void updateTriggerStore(const std::vector<std::shared_ptr<TriggerProduct>>& triggerStore);

    // ---- queries (the catalogue's own objects; none when absent) ----
    const Products& getProducts(ItemType itemType) const;
    Product* getProductById(const std::string& id) const;
    std::shared_ptr<Product> getDiscountProduct(ItemType itemType, int64_t itemCount) const;
    Products getDiscountProducts(ItemType itemType) const;
    Product* getFirstChargeProduct() const;
    bool isFirstChargeAvailable() const;
    Product* getDailyWheelProduct(const std::string& id) const;
    Product* getBattlePassProduct() const;
    TriggerProduct* getTriggerProduct(bool needGenerate);
    int64_t getTriggerPackExpire() const { return triggerPackExpire; }
    bool IsAchievementPackAvailable();
    int64_t GetAchievementPackExpireTime();
    bool IsLastPopupAchievementPack() const;
    void OnPurchaseAchievementPack(const std::string& productId);
    const std::vector<ChestProduct>& getChestProducts() const { return chestProducts; }
    const std::vector<ChestProduct>& getEquipChestProducts() const { return equipChestProducts; }
    const Products& GetPetProducts() const { return petProducts; }
    // The discounted offers of every kind; empty when the catalogue has none.
    const Products& getBoomProducts() const { return boomProducts; }
    const std::map<std::string, std::shared_ptr<Product>>& getMultiTiersProducts() const {
        return multiTiersProductDic;
    }
    const std::map<std::string, std::shared_ptr<Product>>& getSpecialOfferList() const {
        return specialOfferProductDic;
    }
    bool isInit() const { return _isInit; }
    int32_t islandId() const { return _islandId; }

    // ---- order context ----
    void cahceOrderContext(const std::string& key, const std::string& value);
    void clearOrderContext();
    std::string orderContext(const std::string& key) const;

    // ---- localised prices ----
    // The platform's store is asked for the prices of every product the client sells: the
    // catalogue, the event offers, the trigger and achievement packs and the products that
    // features above the store sell (offerProducts). It is asked again, on the next frame, when
    // a product it was not asked about arrives; each answer replaces the maps whole, so every
    // question names them all.
    void offerProducts(const Products& products);
    void recordLocalizedPrices(const std::vector<sdk::PurchaseService::ListedProduct>& products);
    const std::optional<std::map<std::string, std::string>>& getLocalizedPriceDic() const {
        return localizedPriceDic;
    }
    const std::optional<std::map<std::string, double>>& getLocalizedMoneyPriceDic() const {
        return localizedPriceMoneyDic;
    }
    std::optional<std::string> localizedPrice(const std::string& productId) const;

    // ---- purchases and grants ----
    // Starts the purchase with the platform's store and hands the completed order to the
    // server; the goods come with the server's grant. Refused while another purchase waits.
    // `ended` runs once if the purchase ends without a grant: refused here, cancelled or failed
    // on the platform, refused by the server, or no grant in time.
    // A completed order is kept (UnfinishedOrders) until the server acknowledges or grants it:
    // one the server did not record is sent again when the catalogue is asked for (at the
    // login) and at every reconnect, together with the purchases the platform still holds
    // unfinished. An order cut with its connection goes again after the relogin, without a
    // notice. The platform's order is finished once the server acknowledged it or its grant
    // came.
    bool buyProduct(const Product& product, std::function<void()> ended = {});
    bool purchaseInProgress() const { return _purchaseInProgress; }
    size_t unfinishedOrders() const { return _unfinished.size(); }
    void onPurchaseGranted(const std::shared_ptr<QKS2CPurchaseGrant>& message);
    void showRewardView();
    size_t queuedRewards() const { return showList.size(); }
    // The battle pass's purchase screen holds this while it shows: a battle-pass grant that
    // comes with its event records is then passed on to it (S2CProtoEvent) instead of going
    // through the reward popup.
    [[nodiscard]] ScopedConnection PresentBattlePassGrants();
    bool battlePassGrantsPresented() const { return _battlePassPresenters > 0; }
    // The chests the store's screens buy.
    ChestPurchases& chestPurchases() { return _chests; }
    // The claims of the multi-tier packs' free tiers.
    FreeTierClaims& freeTierClaims() { return _freeTiers; }

    // The open store popup, closed when a grant's goods are collected.
    Handle<UIPopupBase> storeUI;
    std::shared_ptr<AchievementProduct> AchievementPack;

  private:
    friend class Singleton<StoreManager>;
    StoreManager();
    ~StoreManager();

    void OnGoToNextIsland(IEventParam*);
    void RegisterHandlers();
    void SendGetStore();
    void RetryGetStore();
    void QueryLocalizedPrices();
    std::set<std::string> SoldProductIds() const;
    // Asks again on the next frame when `products` holds one the last question did not name.
    void AskPricesOfNew(const Products& products);
    void OnPurchaseAnswered(const std::string& productId, sdk::PurchaseService::PurchaseResult r);
    // Sends the unfinished orders again, with those the platform hands back.
    void ResumeOrders();
    // Sends the order unless it is still under way.
    void SendOrder(const UnfinishedOrders::Order& order);
    void OnOrderEnded(const std::string& productId, const std::string& orderId,
                      const StateRequest::Result& result);
    void OnOrderRecorded(const std::string& productId, const std::string& orderId,
                         const NetManager::S2CPtr& reply);
    void OnOrderUnrecorded(const std::string& productId, const std::string& orderId);
    // The server holds the order: it is no longer kept, and the platform's order is finished.
    void SettleOrder(const std::string& orderId);
    bool IsCurrentPurchase(const QKS2CPurchaseGrant& message) const;
    // Ends the purchase under way; `granted` false tells its buyer it brought nothing.
    void EndPurchase(bool granted = false);
    bool RememberOrder(const std::string& orderId);
    void ReportGrant(const QKS2CPurchaseGrant& message, const Product* product) const;
    void LoadTriggerExpire();
    int64_t ServerTimeMs() const;

    Products spinProducts, coinProducts, gemProducts, specialProducts, petProducts, boomProducts,
        dailyWheelProducts, battlePassProducts;
    std::vector<ChestProduct> chestProducts, equipChestProducts;
    std::map<std::string, std::vector<int32_t>> storeIslandRangeDic;
    std::map<std::string, std::shared_ptr<Product>> multiTiersProductDic;
    std::map<std::string, std::shared_ptr<Product>> specialOfferProductDic;
    std::shared_ptr<TriggerProduct> triggerProduct;
    int64_t triggerPackExpire = -1;  // server seconds; -1 until read from the device
    std::optional<std::map<std::string, std::string>> localizedPriceDic;
    std::optional<std::map<std::string, std::string>> localizedProductNameDic;
    std::optional<std::map<std::string, double>> localizedPriceMoneyDic;
    std::map<std::string, std::shared_ptr<Product>> offeredProductDic;  // sold by features above
    std::set<std::string> _pricesAskedFor;
    uint64_t _priceQuestion = 0;
    TimerHandle _priceTimer;
    std::deque<RewardItem> showList;
    std::map<std::string, std::string> orderContextDic;

    int32_t _islandId = 0;
    int32_t _requestedIsland = 0;
    bool _isInit = false;
    bool _loading = false;
    int _attempt = 0;
    uint64_t _requestSerial = 0;
    std::vector<InitCallback> _initCallbacks;
    bool _purchaseInProgress = false;
    std::string _purchaseProductId;
    std::string _purchaseOrderId;  // set once the platform completed the purchase under way
    std::function<void()> _purchaseEnded;
    UnfinishedOrders _unfinished;
    std::set<std::string> _finishedOrders;
    TimerHandle _purchaseTimer;
    TimerHandle _retryTimer;
    std::deque<std::string> _grantedOrderList;
    std::set<std::string> _grantedOrders;
    bool _registered = false;
    int _battlePassPresenters = 0;
    ScopedConnections _connections;
    CallbackGuard _guard;
    // Keyed by order id; a late acknowledgement is dropped: the order stays kept and goes again
    // at once, and the server records an order once.
    StateRequest _orders;
    ChestPurchases _chests;
    FreeTierClaims _freeTiers;
    StoreAsks _asks;
};

}  // namespace tolvaro
