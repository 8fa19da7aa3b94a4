#pragma once

#include <memory>
#include <string>

#include "engine/ScopedConnection.h"
#include "net/NetManager.h"
#include "net/NetRequestProcessor.h"

namespace tolvaro {

struct ChestProduct;

// The chest purchases of one store screen: a card chest paid with coins and an equipment
// chest paid with gems, each kind one request at a time. The server's reply decides: the price
// it took is spent and the chest it granted is opened. A time-out shows its notice, and the
// kind stays blocked until the player confirms it.
class ChestPurchases {
  public:
    static constexpr double kRequestTimeout = 30;

    // Not enough coins or gems: the error notice (codes 30, 31) and false; true otherwise.
    static bool CanPayCardChest(const ChestProduct& chest);
    static bool CanPayEquipChest(const ChestProduct& chest);

    void buyCardChest(const std::string& chestId);
    void BuyEquipChest(const std::string& chestId);
    bool buyCardChestNetFlag() const { return _cardFlag; }
    bool buyEquipChestNetFlag() const { return _equipFlag; }

  private:
    void OnCardChest(const NetManager::S2CPtr& reply);
    void OnEquipChest(const NetManager::S2CPtr& reply);

    std::unique_ptr<NetRequestProcessor> _cardProcessor;
    std::unique_ptr<NetRequestProcessor> _equipProcessor;
    bool _cardFlag = false;
    bool _equipFlag = false;
    // Replies and notices never reach a screen that has gone.
    CallbackGuard _guard;
};

}  // namespace tolvaro
