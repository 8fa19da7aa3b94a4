/*
 * Plays a store from a table of listed products and a queue of prepared purchase results. Each
 * request settles its outcome at the call and posts only the delivery. A purchase stays
 * unfinished, and is offered again by RestoreUnfinished, until FinishPurchase names its order id.
 */
#include "sdk/PurchaseService.h"

#include <boost/json.hpp>

#include "engine/Engine.h"

namespace tolvaro::sdk {

PurchaseService& PurchaseService::Instance() {
    static PurchaseService instance;
    return instance;
}

void PurchaseService::QueryProducts(std::vector<std::string> productIds,
                                    std::function<void(std::vector<ListedProduct>)> done) {
    boost::json::array ids;
    std::vector<ListedProduct> found;
    for (const std::string& id : productIds) {
        ids.emplace_back(id);
        // Ids that are not listed are left out without an error; asking for "a", "x", "b" with "x"
        // unlisted gives a and b, in that order.
        if (auto it = _listed.find(id); it != _listed.end())
            found.push_back(it->second);
    }
    _calls.Record("PurchaseService", "QueryProducts", {{"productIds", std::move(ids)}});
    Engine::Instance().Post([found = std::move(found), done = std::move(done)] {
        if (done)
            done(found);
    });
}

void PurchaseService::BuyProduct(const std::string& productId,
                                 std::function<void(PurchaseResult)> done) {
    _calls.Record("PurchaseService", "BuyProduct", {{"productId", productId}});
    PurchaseResult result;
    // Checked before the queue, so a failed attempt on an unlisted product does not use up a
    // prepared result.
    if (!_listed.contains(productId)) {
        result.status = Status::Failed;
        result.error = "the store does not sell " + productId;
    } else if (!_purchases.empty()) {
        result = std::move(_purchases.front());
        _purchases.pop_front();
    }
    // Set here for every outcome, replacing whatever product id a prepared result carried.
    result.productId = productId;
    // Kept before the result is moved into the post, so a RestoreUnfinished made right after the
    // purchase already includes it.
    if (result.status == Status::Purchased)
        _unfinished.push_back(result);
    Engine::Instance().Post([result = std::move(result), done = std::move(done)] {
        if (done)
            done(result);
    });
}

void PurchaseService::FinishPurchase(const std::string& orderId) {
    _calls.Record("PurchaseService", "FinishPurchase", {{"orderId", orderId}});
    // Noted even when no unfinished purchase has this order id.
    _finished.push_back(orderId);
    std::erase_if(_unfinished,
                  [&orderId](const PurchaseResult& p) { return p.orderId == orderId; });
}

void PurchaseService::RestoreUnfinished(std::function<void(std::vector<PurchaseResult>)> done) {
    _calls.Record("PurchaseService", "RestoreUnfinished", {});
    Engine::Instance().Post([unfinished = _unfinished, done = std::move(done)] {
        if (done)
            done(unfinished);
    });
}

// Listing the same product id again replaces the earlier entry.
void PurchaseService::SetListedProduct(ListedProduct product) {
    std::string id = product.productId;
    _listed[std::move(id)] = std::move(product);
}

// Builds a successful result: order "7" gets the token "token-7". The product id is left for
// BuyProduct to fill in.
PurchaseService::PurchaseResult PurchaseService::Purchased(const std::string& orderId) {
    PurchaseResult result;
    result.status = Status::Purchased;
    result.orderId = orderId;
    result.purchaseToken = "token-" + orderId;
    return result;
}

// Answers already posted hold their own copies and still reach their callers after this.
void PurchaseService::Reset() {
    _listed.clear();
    _purchases.clear();
    _finished.clear();
    _unfinished.clear();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
