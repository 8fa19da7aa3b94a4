#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "model/ChestProduct.h"
#include "store/StoreInterface.h"

namespace tolvaro {

class Image;
class Node;
class Text;

// The built-in title of a chest key ("chest1" ... "equipchest3"); empty for other keys.
std::string_view ChestTitleKey(std::string_view productKey);

// One chest bought with coins (card chests) or gems (equipment chests) through the screen that
// shows it. Template "Store"/"StoreChestCell": "BuyButton/Price", "Image", "Title", "CardsBoom",
// "BuyButton", "InfoButton".
class QKStoreChestCellController : public Component, public StoreCellInterface {
  public:
    static constexpr std::string_view ClassName = "QKStoreChestCellController";

    Handle<Text> priceLabel;
    Handle<Image> image;
    Handle<Text> titleLabel;
    Handle<Node> cardsBoomNode;
    ChestProduct product;
    bool equip = false;                 // an equipment chest, paid with gems
    Handle<Component> storeController;  // the screen, a StoreInterface
    std::optional<json::object> obj;

    static QKStoreChestCellController* Create(Node& parent);
    void setProductData(const ChestProduct& chest, bool isEquip, Component* screen,
                        const json::object* section);
    void refreshUI();
    void onBuy();
    void onInfo();
    void onLevelUp() override;

  private:
    void Bind();
};

// Buys `chest` through `screen` once the player can pay for it.
void BuyChestThrough(Component* screen, const ChestProduct& chest, bool equip);

}  // namespace tolvaro
