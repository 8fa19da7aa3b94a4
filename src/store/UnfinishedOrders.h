#pragma once

#include <map>
#include <string>
#include <vector>

namespace tolvaro {

// The paid orders the game server has not acknowledged yet, kept in the settings store per
// player (key "UnfinishedOrders") so that an order whose record was lost to a time-out, a
// dropped connection or a restart is sent again until the server takes it. Each order holds
// what the server needs to record it again; its purchase token is never logged.
class UnfinishedOrders {
  public:
    struct Order {
        std::string orderId;
        std::string productId;
        std::string purchaseToken;
    };

    static constexpr const char* kStorageKey = "UnfinishedOrders";

    // Reads the player's stored orders into those held; unreadable entries are logged and
    // skipped. Orders held already are kept.
    void Load();
    // Holds the order and stores the list; an order without id or token is refused (false).
    bool Add(const Order& order);
    // Forgets the order and stores the list; false when it was not held.
    bool Remove(const std::string& orderId);
    bool Contains(const std::string& orderId) const { return _orders.contains(orderId); }
    // Oldest first.
    std::vector<Order> All() const;
    size_t size() const { return _orders.size(); }

  private:
    void Store() const;

    std::map<std::string, Order> _orders;
    std::vector<std::string> _arrival;
};

}  // namespace tolvaro
