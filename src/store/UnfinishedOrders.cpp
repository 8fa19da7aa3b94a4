/*
 * Holds the orders in a map by id, with their ids in a second list that keeps the order of
 * arrival. Add and Remove change both and then have Store write the whole list out again. Load
 * only merges stored orders into those held, so it can be repeated without losing or doubling one.
 */
#include "store/UnfinishedOrders.h"

#include <boost/json.hpp>

#include <vector>

#include "core/LocalStorage.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "UnfinishedOrders";
// Ids and tokens of the platform's stores stay well below this; anything longer is not one.
constexpr size_t kMaxFieldLength = 4096;

// Accepts 1 to 4096 bytes, both ends included.
bool Plausible(const std::string& text) {
    return !text.empty() && text.size() <= kMaxFieldLength;
}

}  // namespace

void UnfinishedOrders::Load() {
    if (!LocalStorage::HasKey(kStorageKey, LocalStorage::Scope::Player))
        return;
    auto doc =
        json::Parse(LocalStorage::GetString(kStorageKey, "", LocalStorage::Scope::Player), kTag);
    const json::array* list = doc ? doc->if_array() : nullptr;
    if (!list) {
        Log::Error(kTag, "Load(): the stored orders are not a list; none is read");
        return;
    }
    for (const json::value& entry : *list) {
        const json::object* o = entry.if_object();
        if (!o) {
            Log::Error(kTag, "Load(): skipped a stored order that is no object");
            continue;
        }
        json::Reader r(*o, kTag);
        Order order{r.String("orderId"), r.String("productId"), r.String("purchaseToken")};
        if (!Plausible(order.orderId) || !Plausible(order.productId) ||
            !Plausible(order.purchaseToken)) {
            Log::Error(kTag, "Load(): skipped a stored order without id, product or token");
            continue;
        }
        // emplace() leaves an order that is already held as it is, and its id is not listed a
        // second time.
        if (_orders.emplace(order.orderId, order).second)
            _arrival.push_back(order.orderId);
    }
}

bool UnfinishedOrders::Add(const Order& order) {
    if (!Plausible(order.orderId) || !Plausible(order.productId) ||
        !Plausible(order.purchaseToken)) {
        Log::Error(kTag, "Add(): an order without id, product or token is not kept");
        return false;
    }
    // Adding an order again replaces its data but keeps its place in the arrival order.
    if (_orders.insert_or_assign(order.orderId, order).second)
        _arrival.push_back(order.orderId);
    Store();
    return true;
}

bool UnfinishedOrders::Remove(const std::string& orderId) {
    if (_orders.erase(orderId) == 0)
        return false;
    // The id must leave this list too, or All() would look up an order that is gone.
    std::erase(_arrival, orderId);
    Store();
    return true;
}

std::vector<UnfinishedOrders::Order> UnfinishedOrders::All() const {
    std::vector<Order> all;
    all.reserve(_arrival.size());
    // at() throws for an unknown id, so every id listed here needs its entry in the map.
    for (const std::string& id : _arrival)
        all.push_back(_orders.at(id));
    return all;
}

void UnfinishedOrders::Store() const {
    if (!LocalStorage::PlayerId()) {
        Log::Error(kTag, "Store(): no player is known; the orders are kept only until a restart");
        return;
    }
    // An empty list deletes the key, which Load() reads as nothing stored.
    if (_orders.empty()) {
        LocalStorage::DeleteKey(kStorageKey, LocalStorage::Scope::Player);
    } else {
        json::array list;
        for (const Order& order : All())
            list.push_back(json::object{{"orderId", order.orderId},
                                        {"productId", order.productId},
                                        {"purchaseToken", order.purchaseToken}});
        LocalStorage::SetString(kStorageKey, json::Serialize(list), LocalStorage::Scope::Player);
    }
    // An order that paid must outlive a crash right after it.
    LocalStorage::Save();
}

}  // namespace tolvaro
