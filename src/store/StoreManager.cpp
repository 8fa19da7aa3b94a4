/*
 * Loads the store catalogue of one island, keeps it beside the offers that arrive separately, and
 * answers lookups and price questions from both. A load runs from getStoreData or resetStoreData
 * through initSoreData and SendGetStore to onGetStoreResponse, with RetryGetStore taking over on
 * failure; callers wait in _initCallbacks meanwhile. _requestSerial and _priceQuestion mark the
 * newest question to the server and to the platform, so late answers to older ones are dropped.
 * Each accepted catalogue ends in a price question, whose answer is announced with OnStoreUpdate.
 * Raw Product pointers handed out stay owned by the lists and maps here, so callers must not keep
 * them across a reload.
 */
#include "store/StoreManager.h"

#include <algorithm>

#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "model/StoreEventParams.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "StoreManager";

// Linear search in which the first match wins. Null entries are skipped, and the pointer lives
// only as long as something still shares the product.
template <class List>
Product* FindIn(const List& list, const std::string& id) {
    for (const auto& product : list)
        if (product && product->id == id)
            return product.get();
    return nullptr;
}

// A key stored with a null product gives the same nullptr as a missing key.
template <class Map>
Product* FindInMap(const Map& map, const std::string& id) {
    auto it = map.find(id);
    return it != map.end() ? it->second.get() : nullptr;
}

RequestRules OrderRules() {
    RequestRules rules;
    rules.timeoutSec = StoreManager::kGrantTimeout;
    rules.lateWindowSec = 0;
    rules.reloginResends = StoreManager::kOrderReloginResends;
    rules.reloginWaitSec = StoreManager::kGrantTimeout;
    return rules;
}

// Only the first item decides the kind: a bundle of coins followed by spins counts as coins.
ItemType MainItemType(const Product& product) {
    return product.items.empty() ? ItemType::None : product.items.front().itemType;
}

}  // namespace

StoreManager::StoreManager() : _orders("QKS2CGrantProduct", OrderRules()) {
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                                         &StoreManager::OnGoToNextIsland);
    // Paid orders the server has not recorded go out again once the player is back.
    _connections += EventManager::Instance().AddListener(EventManager::Keys::OnReconnectSuccess,
                                                         [this](IEventParam*) { ResumeOrders(); });
    // The slot's spin replies and the event registry's replies name packs and offers.
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::OnTriggerStore, [this](IEventParam* p) {
            // The cast gives null for a missing or foreign parameter, and the event is then
            // ignored.
            if (auto* packs = dynamic_cast<TriggerStoreEventParam*>(p))
                updateTriggerStore(packs->triggerStore);
        });
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::OnActivityProducts, [this](IEventParam* p) {
            if (auto* offers = dynamic_cast<ActivityProductsEventParam*>(p))
                updateActivityProducts(offers->superSaleStore, offers->multiTiersStore);
        });
    // Does nothing while the network manager does not exist yet; SendGetStore calls it again
    // before each request.
    RegisterHandlers();
}

StoreManager::~StoreManager() = default;

void StoreManager::Release() {
    Singleton<StoreManager>::Release();
}

void StoreManager::RegisterHandlers() {
    // The flag is set only once the network manager exists, so an early call leaves registration
    // open for a later one, and repeated calls do not add the handlers twice.
    if (_registered || !NetManager::HasInstance())
        return;
    _registered = true;
    NetManager& net = NetManager::Instance();
    // The server may push a fresh catalogue; it is taken as a reply.
    _connections += net.RegisterS2C("QKS2CGetStore", [this](const NetManager::S2CPtr& message) {
        // A push carries no request serial, so it is taken without that check and is filed under
        // _requestedIsland.
        if (auto reply = std::dynamic_pointer_cast<QKS2CGetStore>(message))
            onGetStoreResponse(*reply);
    });
    _connections +=
        net.RegisterS2C("QKS2CPurchaseGrant", [this](const NetManager::S2CPtr& message) {
            auto grant = std::dynamic_pointer_cast<QKS2CPurchaseGrant>(message);
            // A pushed grant is for a recorded order: without its id a repeated push cannot be
            // told from a second order, so it is credited but reported.
            if (grant && grant->Succeed() && grant->orderId.empty())
                Log::Error(kTag, "bad input: a grant of " + grant->productId +
                                     " without an order id; credited");
            onPurchaseGranted(grant);
        });
}

// ---- the catalogue ----

void StoreManager::initSoreData(int32_t islandId, InitCallback callback) {
    // Asked at the login (and on a new island): the paid orders the server has not recorded go
    // out again with it.
    ResumeOrders();
    _islandId = islandId;
    // Kept apart from _islandId because a failed reply clears that one; retries and the accepted
    // reply take the island from here.
    _requestedIsland = islandId;
    if (callback)
        _initCallbacks.push_back(std::move(callback));
    _loading = true;
    // A new load gets the full number of attempts, whatever an earlier one used up.
    _attempt = 0;
    SendGetStore();
}

void StoreManager::SendGetStore() {
    RegisterHandlers();
    // No network manager counts as a failed attempt, so the retry timer tries again instead of
    // leaving the callers waiting.
    if (!NetManager::HasInstance()) {
        RetryGetStore();
        return;
    }
    QKC2SGetStore request;
    request.islandId = _requestedIsland;
    request.platform = DeviceHelper::Instance().getPlatformType();
    // Only the latest request counts: the answer to an earlier one may be another island's.
    const uint64_t serial = ++_requestSerial;
    NetManager::Instance().Request(
        request, "QKS2CGetStore", _guard.Guard([this, serial](const NetManager::S2CPtr& message) {
            auto reply = std::dynamic_pointer_cast<QKS2CGetStore>(message);
            // A reply of another type or an older serial is dropped. For example, request 4 is
            // outstanding when resetStoreData raises the serial to 5 and the new request takes 6;
            // the reply to 4 no longer matches.
            if (reply && serial == _requestSerial)
                onGetStoreResponse(*reply);
        }),
        _guard.Guard([this, serial](NetManager::TimeoutReason) {
            // The timeout of a superseded request must not use up an attempt of the load that
            // replaced it.
            if (serial != _requestSerial)
                return;
            Log::Warning(kTag, "initSoreData(): no catalogue in time");
            RetryGetStore();
        }),
        kRequestTimeout);
}

void StoreManager::RetryGetStore() {
    // With kMaxAttempts at 6, failures 1 to 5 each schedule another try and the sixth gives up. If
    // every request runs into its 10 second timeout, that is 6 * 10 + 5 * 5 = 85 seconds.
    if (++_attempt >= kMaxAttempts) {
        Log::Error(kTag, "initSoreData(): no catalogue after " + std::to_string(_attempt) +
                             " attempts; the next store screen asks again");
        // Cleared before the callbacks run, so one that asks again starts a new load instead of
        // joining the one that just ended.
        _loading = false;
        // The list is emptied before anyone is called: a callback may add a new waiter, which
        // would otherwise change the vector being walked.
        for (const InitCallback& callback : std::exchange(_initCallbacks, {}))
            callback("error");
        return;
    }
    // The handle is kept so that a reset or an accepted catalogue can cancel the pending try.
    _retryTimer = Timer::Delay(kRetrySeconds, [this] { SendGetStore(); });
}

void StoreManager::getStoreData(int32_t islandId, InitCallback callback) {
    // Both checks are needed, since initSoreData sets _islandId before the catalogue has come. A
    // hit runs the callback at once, before this method returns.
    if (islandId == _islandId && _isInit) {
        if (callback)
            callback("ok");
        return;
    }
    if (_loading && islandId == _requestedIsland) {
        // The catalogue of this island is on its way: the caller waits for the same reply.
        if (callback)
            _initCallbacks.push_back(std::move(callback));
        return;
    }
    // Another island, or one whose load failed earlier: everything under way is dropped and a new
    // load begins.
    resetStoreData(islandId, std::move(callback));
}

void StoreManager::resetStoreData(int32_t islandId, InitCallback callback) {
    // Callers waiting for another island's catalogue are told it will not come for them.
    for (const InitCallback& waiting : std::exchange(_initCallbacks, {}))
        waiting("reset");
    _retryTimer.Cancel();
    // SendGetStore raises the serial too, but returns before that when there is no network
    // manager; raising it here drops the old reply in that case as well.
    ++_requestSerial;
    _islandId = 0;
    // Only the state is cleared. The product lists keep their contents until the next reply
    // replaces them, so queries can still return the earlier products; isInit() tells the
    // difference.
    _isInit = false;
    initSoreData(islandId, std::move(callback));
}

void StoreManager::onGetStoreResponse(const QKS2CGetStore& reply) {
    if (!reply.Succeed()) {
        // With the state cleared, the next getStoreData asks the server again even though the old
        // lists are still filled.
        _islandId = 0;
        _isInit = false;
        Log::Error(kTag, "init store error,code is :" + std::to_string(reply.errorCode));
        // Only a load under way is retried; a failed push that arrives when nothing is loading
        // starts no requests.
        if (_loading)
            RetryGetStore();
        return;
    }
    _retryTimer.Cancel();
    _loading = false;
    _islandId = _requestedIsland;
    // Taken out now but called only after the lists are filled, so a callback can read the new
    // catalogue, and one that registers another waiter does not disturb the loop.
    std::vector<InitCallback> waiting = std::exchange(_initCallbacks, {});
    // The catalogue's lists are replaced whole, which can destroy products that raw pointers still
    // refer to. The event offers, the trigger pack and the products from offerProducts are held
    // elsewhere and stay.
    coinProducts = reply.coinsStore;
    spinProducts = reply.spinsStore;
    gemProducts = reply.gemsStore;
    specialProducts = reply.specialStore;
    battlePassProducts = reply.passStore;
    chestProducts = reply.chestStore;
    equipChestProducts = reply.equipChestStore;
    petProducts = reply.petStore;
    boomProducts = reply.boomStore;
    dailyWheelProducts = reply.dailyWheelStore;
    AchievementPack = reply.achievementStore;
    storeIslandRangeDic = reply.storeIslandRangeDic;
    _isInit = true;
    Log::Info(kTag, "onGetStoreResponse(): the catalogue of island " + std::to_string(_islandId) +
                        " holds " + std::to_string(coinProducts.size()) + " coin, " +
                        std::to_string(spinProducts.size()) + " spin and " +
                        std::to_string(chestProducts.size()) + " chest products");
    for (const InitCallback& callback : waiting)
        callback("ok");
    EventManager& events = EventManager::Instance();
    events.TriggerEvent(EventManager::Keys::CreateNewActivity);
    events.TriggerEvent(EventManager::Keys::StoreManagerInit);
    // Has to follow the assignments above, because the ids to ask about are collected from the new
    // lists.
    QueryLocalizedPrices();
}

void StoreManager::OnGoToNextIsland(IEventParam*) {
    if (!HProfileManager::HasInstance())
        return;
    // The callback ignores its result, so StoreLevelUpOver is raised after "error" or "reset" just
    // as after "ok".
    resetStoreData(HProfileManager::Instance().IslandId(), [](const std::string&) {
        EventManager::Instance().TriggerEvent(EventManager::Keys::StoreLevelUpOver);
    });
}

void StoreManager::updateActivityProducts(const std::optional<Products>& superSaleStore,
                                          const std::optional<Products>& multiTiersStore) {
    // An absent list means no change. A present one is merged by id: known offers are replaced,
    // new ones added, and those it does not name stay.
    if (superSaleStore)
        for (const auto& product : *superSaleStore)
            if (product)
                specialOfferProductDic[product->id] = product;
    if (multiTiersStore)
        for (const auto& product : *multiTiersStore)
            if (product)
                multiTiersProductDic[product->id] = product;
    for (const auto* list : {&superSaleStore, &multiTiersStore})
        if (*list)
            AskPricesOfNew(**list);
}

// ---- queries ----

const StoreManager::Products& StoreManager::getProducts(ItemType itemType) const {
    // Static so that the returned reference stays valid for kinds that have no list of their own.
    static const Products kNone;
    switch (itemType) {
        case ItemType::Coin:
            return coinProducts;
        case ItemType::Spins:
            return spinProducts;
        case ItemType::Gem:
            return gemProducts;
        default:
            return kNone;
    }
}

// The order of the searches decides which product wins when an id occurs in several places:
// special, multi-tier and special offers come before the plain lists. Products known only through
// offerProducts are not searched, so their ids give null.
Product* StoreManager::getProductById(const std::string& id) const {
    if (Product* p = FindIn(specialProducts, id))
        return p;
    if (Product* p = FindInMap(multiTiersProductDic, id))
        return p;
    if (Product* p = FindInMap(specialOfferProductDic, id))
        return p;
    if (triggerProduct && triggerProduct->id == id)
        return triggerProduct.get();
    for (const Products* list : {&boomProducts, &dailyWheelProducts}) {
        if (Product* p = FindIn(*list, id))
            return p;
    }
    if (AchievementPack && AchievementPack->id == id)
        return AchievementPack.get();
    for (const Products* list :
         {&gemProducts, &petProducts, &spinProducts, &coinProducts, &battlePassProducts}) {
        if (Product* p = FindIn(*list, id))
            return p;
    }
    return nullptr;
}

std::shared_ptr<Product> StoreManager::getDiscountProduct(ItemType itemType,
                                                          int64_t itemCount) const {
    int64_t need = itemCount;
    // For coins only the shortfall has to be covered: a price of 500 with 350 coins in hand leaves
    // 150. If the player already has enough, the need is zero or negative and the first coin offer
    // with a non-negative count fits.
    if (itemType == ItemType::Coin && HProfileManager::HasInstance())
        need = itemCount - HProfileManager::Instance().Coins();
    std::shared_ptr<Product> last;
    for (const auto& product : boomProducts) {
        if (!product || MainItemType(*product) != itemType)
            continue;
        // The first fit in list order is taken, not the smallest. With a need of 150 and offers of
        // 100, 200 and 400 in that order, the 200 is returned.
        if (product->items.front().itemCount >= need)
            return product;
        last = product;
    }
    // When no offer is large enough, the last one of the kind is the fallback; null means there is
    // none of that kind.
    return last;
}

StoreManager::Products StoreManager::getDiscountProducts(ItemType itemType) const {
    Products out;
    // The copies share ownership, so the result outlives a catalogue reload. Products without
    // items do not match a real kind.
    std::copy_if(boomProducts.begin(), boomProducts.end(), std::back_inserter(out),
                 [itemType](const auto& p) { return p && MainItemType(*p) == itemType; });
    return out;
}

Product* StoreManager::getFirstChargeProduct() const {
    return specialProducts.empty() ? nullptr : specialProducts.front().get();
}

bool StoreManager::isFirstChargeAvailable() const {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile())
        return false;
    const HProfileManager& profile = HProfileManager::Instance();
    // Any recorded spending ends the first-charge offer, whatever the island.
    if (profile.Profile().iapTotal > 0)
        return false;
    auto it = storeIslandRangeDic.find("specialStore");
    // A missing or incomplete range puts no limit on the island.
    if (it == storeIslandRangeDic.end() || it->second.size() < 2)
        return true;
    const int32_t island = profile.IslandId();
    const int32_t low = it->second[0];
    // A negative upper end means open-ended: {3, -1} becomes 3 to 9999. Both ends are inclusive,
    // so {2, 5} accepts islands 2 and 5 and refuses 6.
    const int32_t high = it->second[1] < 0 ? 9999 : it->second[1];
    return island >= low && island <= high;
}

Product* StoreManager::getDailyWheelProduct(const std::string& id) const {
    return FindIn(dailyWheelProducts, id);
}

Product* StoreManager::getBattlePassProduct() const {
    return battlePassProducts.empty() ? nullptr : battlePassProducts.front().get();
}

// ---- order context ----

void StoreManager::cahceOrderContext(const std::string& key, const std::string& value) {
    orderContextDic[key] = value;
}

void StoreManager::clearOrderContext() {
    orderContextDic.clear();
}

// A missing key and a stored empty value both come back as an empty string.
std::string StoreManager::orderContext(const std::string& key) const {
    auto it = orderContextDic.find(key);
    return it != orderContextDic.end() ? it->second : std::string();
}

// ---- localised prices ----

std::set<std::string> StoreManager::SoldProductIds() const {
    std::set<std::string> ids;
    // Drops null products and empty ids; the set then removes ids that occur in more than one
    // list.
    auto add = [&ids](const Product* product) {
        if (product && !product->id.empty())
            ids.insert(product->id);
    };
    for (const Products* list :
         {&coinProducts, &spinProducts, &gemProducts, &specialProducts, &petProducts, &boomProducts,
          &dailyWheelProducts, &battlePassProducts})
        for (const auto& product : *list)
            add(product.get());
    for (const auto* map : {&multiTiersProductDic, &specialOfferProductDic, &offeredProductDic})
        for (const auto& [id, product] : *map)
            add(product.get());
    add(AchievementPack.get());
    add(triggerProduct.get());
    return ids;
}

void StoreManager::QueryLocalizedPrices() {
    // This question covers whatever a pending one would have asked, so the timer is dropped.
    _priceTimer.Cancel();
    // Remembered even if the platform lists no price for some ids, so AskPricesOfNew does not ask
    // about those again and again.
    _pricesAskedFor = SoldProductIds();
    if (_pricesAskedFor.empty())
        return;
    // Only the newest question counts: it names every product an older one named.
    const uint64_t question = ++_priceQuestion;
    sdk::PurchaseService::Instance().QueryProducts(
        std::vector<std::string>(_pricesAskedFor.begin(), _pricesAskedFor.end()),
        _guard.Guard([this, question](std::vector<sdk::PurchaseService::ListedProduct> listed) {
            if (question == _priceQuestion)
                recordLocalizedPrices(listed);
        }));
}

void StoreManager::AskPricesOfNew(const Products& products) {
    const bool anyNew = std::any_of(products.begin(), products.end(), [this](const auto& p) {
        return p && !p->id.empty() && !_pricesAskedFor.contains(p->id);
    });
    // A pending timer is enough for later arrivals too, because the ids are collected when it
    // fires and not when it is set.
    if (!anyNew || _priceTimer.IsActive())
        return;
    // Offers often come several in one reply: one question on the next frame names them all.
    _priceTimer = Timer::Delay(0, [this] { QueryLocalizedPrices(); });
}

void StoreManager::offerProducts(const Products& products) {
    for (const auto& product : products)
        if (product && !product->id.empty())
            offeredProductDic[product->id] = product;
    // Comes after the products are stored, since the question is built from offeredProductDic and
    // not from this list.
    AskPricesOfNew(products);
}

void StoreManager::recordLocalizedPrices(
    const std::vector<sdk::PurchaseService::ListedProduct>& products) {
    // emplace() discards the old map and starts an empty one, so a product absent from this answer
    // loses its earlier price. From here on the optionals are set, even if nothing was listed.
    localizedPriceDic.emplace();
    localizedProductNameDic.emplace();
    localizedPriceMoneyDic.emplace();
    for (const auto& product : products) {
        (*localizedPriceDic)[product.productId] = product.localizedPrice;
        (*localizedProductNameDic)[product.productId] = product.localizedTitle;
        (*localizedPriceMoneyDic)[product.productId] = product.price;
    }
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnStoreUpdate);
}

// Gives nullopt both before the first answer and for a product the platform did not list.
std::optional<std::string> StoreManager::localizedPrice(const std::string& productId) const {
    if (!localizedPriceDic)
        return std::nullopt;
    auto it = localizedPriceDic->find(productId);
    if (it == localizedPriceDic->end())
        return std::nullopt;
    return it->second;
}

}  // namespace tolvaro
