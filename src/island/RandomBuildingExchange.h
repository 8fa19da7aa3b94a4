#pragma once

#include <cstdint>
#include <functional>
#include <set>

#include "core/Singleton.h"
#include "net/StateRequest.h"

namespace tolvaro {

class QKS2CExchangeRandomBuilding;

// Exchanges a random-building item of the bag for the building the server picks. The request
// outlives the wheel that asks for it: an answer that finds the wheel gone, or that comes after
// the time-out, is booked on the island quietly. Each item is booked once, however many of its
// sends are answered.
class RandomBuildingExchange : public Singleton<RandomBuildingExchange> {
  public:
    // Told how the send ended, with a checked placement on success; answers whether the asker
    // took the placement to present it (and books the island's part when it has shown it).
    using Done = std::function<bool(const StateRequest::Result& result,
                                    const QKS2CExchangeRandomBuilding* placed)>;

    // The `attempt`-th send for the item; `done` runs once.
    void Exchange(int64_t guid, int attempt, Done done);
    // The server's placement for the item has been booked.
    bool Booked(int64_t guid) const { return _booked.contains(guid); }

  private:
    friend class Singleton<RandomBuildingExchange>;
    RandomBuildingExchange() = default;

    static RequestRules Rules();
    // The placement when the reply places a building the wheel knows, logged otherwise.
    static const QKS2CExchangeRandomBuilding* Placement(const NetManager::S2CPtr& reply);
    // What the item's exchange changes outside the island: once per item.
    bool BookOnce(int64_t guid, const QKS2CExchangeRandomBuilding& placed);
    static void PlaceQuietly(const QKS2CExchangeRandomBuilding& placed);

    StateRequest _request{"QKS2CExchangeRandomBuilding", Rules()};
    std::set<int64_t> _booked;
};

}  // namespace tolvaro
