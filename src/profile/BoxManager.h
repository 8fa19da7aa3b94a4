#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/ScopedConnection.h"
#include "model/Item.h"

namespace tolvaro {

class QKS2C;

// One possible content of a box as it is shown before opening.
struct BoxItem {
    ItemType itemType = ItemType::Coin;
    std::string itemValue;      // the display text
    int32_t jokeCardValue = 0;  // wild cards in the box

    // `cardsBoom`: the cards-boom event runs, and a box holds half as many cards again.
    static BoxItem parse(const json::value& row, bool cardsBoom,
                         std::string_view owner = "BoxItem");
};

// A box of the island's box table with one row per possible content.
struct RewardBox {
    int32_t boxId = 0;
    std::string itemName;
    std::vector<BoxItem> boxItems;

    static RewardBox parse(const json::value& entry, bool cardsBoom,
                           std::string_view owner = "RewardBox");
};

// The box table of the player's island, fetched from the server; fetched again when the
// player reaches a higher island. Main thread only.
class BoxManager : public Singleton<BoxManager> {
  public:
    static constexpr double kRequestTimeout = 30.0;

    bool isInit = false;
    int32_t _islandId = 0;
    json::object boxConfig;

    static void Release();

    void init(int32_t islandId);
    // The box with that id as shown while the cards-boom event runs or not (the event lies
    // above the box table; its reader says); nullopt without a table or a row for it.
    std::optional<RewardBox> getRewardBox(int32_t boxId, bool cardsBoom) const;

  private:
    friend class Singleton<BoxManager>;
    BoxManager();
    ~BoxManager();
    void OnGetBoxConfig(const std::shared_ptr<QKS2C>& reply);
    void OnGoToNextIsland(IEventParam*);

    ScopedConnections _connections;
    bool _registered = false;
};

}  // namespace tolvaro
