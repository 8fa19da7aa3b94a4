#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the platform's in-app purchase store: the price list of the products it sells,
// the purchase sheet and the closing of a purchase once the game server has recorded it.
// Answers come on a later frame. The price list holds what the test or the scripted session
// set; a purchase answers with the next queued result, and with nothing queued the player
// cancels the sheet. As a platform store does, it keeps every completed purchase until the
// game finishes it, across restarts of the game, and hands the unfinished ones back when asked.
// The call log never holds a purchase token.
class PurchaseService {
  public:
    // One product as the platform's store reports it.
    struct ListedProduct {
        std::string productId;
        std::string localizedPrice;  // "US$0.99", in the player's currency
        std::string localizedTitle;
        double price = 0;  // in the local currency
    };
    enum class Status { Purchased, Cancelled, Failed };
    struct PurchaseResult {
        Status status = Status::Cancelled;
        std::string productId;      // the product bought
        std::string orderId;        // the platform's order, set when Purchased
        std::string purchaseToken;  // proof of the purchase for the game server
        std::string error;          // why it failed
    };

    static PurchaseService& Instance();

    // Records "PurchaseService"/"QueryProducts" with the ids; `done` gets the listed products
    // among them, in the order asked.
    void QueryProducts(std::vector<std::string> productIds,
                       std::function<void(std::vector<ListedProduct>)> done);
    // Records "PurchaseService"/"BuyProduct" with the id. A product the price list lacks fails.
    void BuyProduct(const std::string& productId, std::function<void(PurchaseResult)> done);
    // Records "PurchaseService"/"FinishPurchase" with the order: the platform stops
    // re-delivering it.
    void FinishPurchase(const std::string& orderId);
    // Records "PurchaseService"/"RestoreUnfinished"; `done` gets the completed purchases not
    // finished yet, oldest first.
    void RestoreUnfinished(std::function<void(std::vector<PurchaseResult>)> done);

    // ---- scripted by tests and the demo session ----
    void SetListedProduct(ListedProduct product);
    void QueuePurchase(PurchaseResult result) { _purchases.push_back(std::move(result)); }
    // A purchase the sheet completes with a fresh order id and token.
    static PurchaseResult Purchased(const std::string& orderId);
    const std::vector<std::string>& Finished() const { return _finished; }
    const std::vector<PurchaseResult>& Unfinished() const { return _unfinished; }

    const CallLog& Calls() const { return _calls; }
    // The device wiped: no product, queued answer or unfinished purchase is left.
    void Reset();

  private:
    std::map<std::string, ListedProduct, std::less<>> _listed;
    std::deque<PurchaseResult> _purchases;
    std::vector<std::string> _finished;
    std::vector<PurchaseResult> _unfinished;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
