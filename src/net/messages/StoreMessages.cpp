/*
 * Builds the JSON bodies of the store, ad and purchase requests and reads the server's answers
 * into typed fields. A request's ToJson writes its fields under fixed keys, with optional strings
 * going through msg::StringOrNull. An answer's Parse runs QKS2C::Parse first, because Succeed()
 * depends on it, and drops the values of an earlier answer whether or not the new one succeeded.
 * What a refusal may still carry, a coin balance or an order id, is read without waiting for that
 * check. The catalogue's lists go through helpers that look up one sub-store object each and
 * return an empty list when it is missing.
 */
#include "net/messages/StoreMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {
namespace {

// The products listed under `listKey` of one sub-store object, each given the object's
// "subStoreType"; empty when the object is absent or null.
QKS2CGetStore::Products Section(const json::Reader& r, std::string_view store,
                                std::string_view listKey) {
    QKS2CGetStore::Products out;
    const json::object* section = r.Object(store);
    if (section == nullptr)
        return out;
    json::Reader s(*section, std::string("QKS2CGetStore.") + std::string(store));
    const auto type = static_cast<Product::SubStoreType>(msg::Int32(s, "subStoreType"));
    if (const json::array* list = s.Array(listKey)) {
        for (const json::value& element : *list) {
            // An element that yields no product is skipped, so the result can be shorter than the
            // sent list: with "coins" holding a, b, c and b failing to parse, out is a, c in the
            // sent order.
            if (auto product = Product::Parse(element)) {
                // The type belongs to the section, so it is set after Product::Parse and replaces
                // whatever that left in productType.
                product->productType = type;
                out.push_back(std::move(product));
            }
        }
    }
    return out;
}

// Unlike Section, this returns chests by value and does not read the section's "subStoreType".
std::vector<ChestProduct> Chests(const json::Reader& r, std::string_view store,
                                 std::string_view listKey) {
    const json::object* section = r.Object(store);
    if (section == nullptr)
        return {};
    json::Reader s(*section, std::string("QKS2CGetStore.") + std::string(store));
    return msg::RecordArray<ChestProduct>(s, listKey, ChestProduct::Parse);
}

int64_t CountPerDollar(const json::Reader& r, std::string_view store) {
    const json::object* section = r.Object(store);
    // A missing section gives a rate of 0, so code that divides by the rate has to test for it.
    if (section == nullptr)
        return 0;
    return json::Reader(*section, std::string("QKS2CGetStore.") + std::string(store))
        .Int("itemCountPerDollar");
}

}  // namespace

json::object QKC2SGetStore::ToJson() const {
    json::object body;
    body["islandId"] = islandId;
    body["platform"] = platform;
    return body;
}

void QKS2CGetStore::Parse(const json::value& json) {
    *this = QKS2CGetStore{};
    // The reset above has to come before this call: done afterwards, it would also overwrite the
    // base part that QKS2C::Parse has just filled and that Succeed() reads.
    QKS2C::Parse(json);
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    coinPerDollar = CountPerDollar(r, "coinsStore");
    // The spin rate is read as a double because it may be fractional: 2.5 spins per dollar stays
    // 2.5 here, while the coin rate is a whole int64_t. Without the section it keeps the 0 from
    // the reset.
    if (const json::object* spins = r.Object("spinsStore"))
        spinPerDollar = static_cast<float>(
            json::Reader(*spins, "QKS2CGetStore.spinsStore").Double("itemCountPerDollar"));
    // The list key cannot be derived from the store's name. Passes and pets both use "products",
    // boomStore uses "special" like specialStore, and dailyWheelStore uses "wheel". A wrong key
    // here reads as an empty store.
    coinsStore = Section(r, "coinsStore", "coins");
    spinsStore = Section(r, "spinsStore", "spins");
    gemsStore = Section(r, "gemsStore", "gems");
    specialStore = Section(r, "specialStore", "special");
    passStore = Section(r, "passStore", "products");
    chestStore = Chests(r, "chestStore", "chests");
    equipChestStore = Chests(r, "equipChestStore", "equipChests");
    petStore = Section(r, "petStore", "products");
    boomStore = Section(r, "boomStore", "special");
    dailyWheelStore = Section(r, "dailyWheelStore", "wheel");
    if (const json::object* special = r.Object("specialStore")) {
        json::Reader s(*special, "QKS2CGetStore.specialStore");
        // The map gets an entry only when the range was sent, so look it up with find or count;
        // operator[] would add an empty range and hide the difference.
        if (s.Has("islandRange"))
            storeIslandRangeDic["specialStore"] = msg::IntArray(s, "islandRange");
    }
    if (const json::value* achievement = r.Value("achievementStore")) {
        achievementStore = AchievementProduct::Parse(*achievement);
        // The pointer can still be null after parsing, hence the test. The type is fixed here and
        // not taken from a "subStoreType" as in Section.
        if (achievementStore)
            achievementStore->productType = Product::SubStoreType::Achievement;
    }
}

json::object QKC2SGetAdConfigNew::ToJson() const {
    return msg::SingleKeyBody("islandId", islandId);
}

json::object QKC2SGetAdConfig::ToJson() const {
    return msg::SingleKeyBody("islandId", islandId);
}

// QKS2CGetAdConfig inherits this method unchanged; only the name that ClassName() gives the reader
// differs.
void QKS2CGetAdConfigNew::Parse(const json::value& json) {
    QKS2C::Parse(json);
    clientConfig.reset();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    clientConfig = msg::ObjectOrAbsent(r, "clientConfig");
}

// The body has an "adType" key even when the optional is unset; left alone, the field sends its
// default "rewardAd".
json::object QKC2SClaimAdReward::ToJson() const {
    json::object body;
    body["adType"] = msg::StringOrNull(adType);
    body["islandId"] = islandId;
    body["adId"] = adId;
    body["count"] = count;
    body["impressionId"] = impressionId;
    return body;
}

void QKS2CClaimAdReward::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // Cleared before the check, so a refused claim on a reused object does not show the items of
    // the previous one.
    items.clear();
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    items = msg::Items(r, "items");
}

json::object QKC2SBuyChest::ToJson() const {
    return msg::SingleKeyBody("chestProductId", msg::StringOrNull(chestProductId));
}

void QKS2CBuyChest::Parse(const json::value& json) {
    QKS2C::Parse(json);
    // The reader is made before the Succeed() check because the balance is read on a refusal too,
    // which lets the caller correct its coin count when a purchase is turned down.
    json::Reader r(json, ClassName());
    coins = msg::OptTotal(r, "coins");
    // The remaining fields are emptied one by one ahead of the check; a field added to this answer
    // needs its own reset here.
    chest.reset();
    costCoins = 0;
    completedCardPacks.clear();
    cardPackRewards.reset();
    stars.reset();
    if (!Succeed())
        return;
    chest = Item::Parse(r.Value("chest"), "QKS2CBuyChest.chest");
    costCoins = r.Int("costCoins");
    completedCardPacks = msg::IntArray(r, "completedCardPacks");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
    stars = msg::OptTotal32(r, "stars");
}

json::object QKC2SBuyEquipChest::ToJson() const {
    return msg::SingleKeyBody("productId", msg::StringOrNull(productId));
}

void QKS2CBuyEquipChest::Parse(const json::value& json) {
    QKS2C::Parse(json);
    equipChest.reset();
    costGems = 0;
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    equipChest = Item::Parse(r.Value("equipChest"), "QKS2CBuyEquipChest.equipChest");
    costGems = msg::Int32(r, "costGems");
}

json::object QKC2SGrantProduct::ToJson() const {
    json::object body;
    body["islandId"] = islandId;
    body["platform"] = platform;
    body["activityId"] = activityId;
    body["productId"] = msg::StringOrNull(productId);
    body["orderId"] = msg::StringOrNull(orderId);
    body["purchaseToken"] = msg::StringOrNull(purchaseToken);
    return body;
}

json::object QKC2SClaimMultiTierFree::ToJson() const {
    json::object body;
    body["islandId"] = islandId;
    body["activityId"] = activityId;
    body["tierIndex"] = tierIndex;
    // This productId is a plain string, so it goes in directly, whereas QKC2SGrantProduct holds an
    // optional one.
    body["productId"] = productId;
    return body;
}

void QKS2CGrantProduct::Parse(const json::value& json) {
    *this = QKS2CGrantProduct{};
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    // Both ids are read without a Succeed() check, so a refusal can still be matched to the order
    // it concerns.
    orderId = r.String("orderId");
    productId = r.String("productId");
}

void QKS2CPurchaseGrant::Parse(const json::value& json) {
    *this = QKS2CPurchaseGrant{};
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    orderId = r.String("orderId");
    productId = r.String("productId");
    // The ids above are read for any answer; the goods below keep their empty defaults on a
    // refusal.
    if (!Succeed())
        return;
    items = msg::Items(r, "items");
    cardPackRewards = msg::RewardsWhenSent(r, "cardPackRewards");
    iapCount = msg::Int32(r, "iapCount");
    iapTotal = msg::Int32(r, "iapTotal");
    // The price is in whole cents: 499 means 4.99 dollars.
    price = msg::Int32(r, "price");
    // An absent list and an explicit null both leave activityList unset, which keeps "not sent"
    // apart from a list that was sent.
    if (const json::value* list = r.Value("activityList"); list && !list->is_null())
        activityList = ParseActivityList(list);
    activityConfig = msg::ObjectOrAbsent(r, "activityConfig");
    superSaleStore = ParseProductSection(r.Value("superSaleStore"));
    multiTiersStore = ParseProductSection(r.Value("multiTiersStore"));
}

}  // namespace tolvaro
