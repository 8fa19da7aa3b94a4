#pragma once

#include <string>

namespace tolvaro {

// A screen through which the chest cells and their info popups buy: the store popup and the
// shop panel, both through the store's chest purchases.
class StoreInterface {
  public:
    virtual ~StoreInterface() = default;
    virtual void buyCardChest(const std::string& chestId) = 0;
    virtual void BuyEquipChest(const std::string& chestId) = 0;
};

// A cell whose price text follows the platform's localised price.
class IPriceLocalizable {
  public:
    virtual ~IPriceLocalizable() = default;
    virtual void RefreshLocalizedPrice(const std::string& localizedPriceString) = 0;
};

// A cell that re-reads its product from a reloaded catalogue.
class StoreCellInterface {
  public:
    virtual ~StoreCellInterface() = default;
    virtual void onLevelUp() = 0;
};

}  // namespace tolvaro
