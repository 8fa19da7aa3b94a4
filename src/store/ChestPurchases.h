#pragma once

#include <string>

#include "core/IEventParam.h"
#include "model/Item.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

struct ChestProduct;

// "EquipChestBought": the server granted a bought equipment chest, whose equipment and popup
// the merge feature's chest queue, above the store, takes.
struct EquipChestBoughtParam : IEventParam {
    Item chest;
};

// The chest purchases of the store's screens: a card chest paid with coins and an equipment
// chest paid with gems, each kind one request at a time. Owned by the store, so the server's
// reply is applied whatever became of the screen that asked: the price it took is spent and
// the chest it granted is opened. A time-out shows its notice; a purchase answered after it is
// booked once without a popup (the chest's goods show at the next login), and the kind stays
// blocked while that answer may still come.
class ChestPurchases {
  public:
    static constexpr double kRequestTimeout = 30;

    // Not enough coins or gems: the error notice (codes 30, 31) and false; true otherwise.
    static bool CanPayCardChest(const ChestProduct& chest);
    static bool CanPayEquipChest(const ChestProduct& chest);

    ChestPurchases();

    void buyCardChest(const std::string& chestId);
    void BuyEquipChest(const std::string& chestId);
    bool buyCardChestNetFlag() const;
    bool buyEquipChestNetFlag() const;

  private:
    static void OnCardChest(const StateRequest::Result& result);
    static void OnEquipChest(const StateRequest::Result& result);
    static void OnLateCardChest(const NetManager::S2CPtr& reply);
    static void OnLateEquipChest(const NetManager::S2CPtr& reply);

    StateRequest _card;
    StateRequest _equip;
};

}  // namespace tolvaro
