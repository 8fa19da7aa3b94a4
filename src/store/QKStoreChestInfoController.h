#pragma once

#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "model/ChestProduct.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Image;
class Node;
class Text;

// What a card chest shows before it is bought: its title, stars, card count and price. Buying
// closes the popup and then buys through the screen that opened it. Arguments: 0 chest
// (ChestProduct), 1 the screen (Handle<Component>). Template "UI/Store/StoreChestInfoPopup":
// "Title", "Image", "Stars1", "Stars2" (star children), "CardCount", "CardsBoom" with
// "CardsBoom/Label", "Price", "BuyButton", "CloseButton".
class QKStoreChestInfoController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKStoreChestInfoController";

    Handle<Text> titleText;
    Handle<Image> titleChestImage;
    Handle<Node> stars1, stars2;
    Handle<Text> cardCountText;
    Handle<Node> cardsBoomNode;
    Handle<Text> cardsBoomLabel;
    Handle<Text> priceText;
    ChestProduct product;
    Handle<Component> storeController;

    static QKStoreChestInfoController* createAndPopup(const ChestProduct& chest, Component* screen);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onBuy();
};

// The same for an equipment chest: title, level range, count and price in gems. Buying buys
// through the screen first, then closes. Template "UI/Store/StoreEquipChestInfoPopup":
// "Title", "Image", "Level", "Count", "Price", "BuyButton", "CloseButton".
class QKStoreEquipChestInfoController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKStoreEquipChestInfoController";

    Handle<Text> titleLabel;
    Handle<Image> titleChestImage;
    Handle<Text> lvLabel;
    Handle<Text> countLabel;
    Handle<Text> priceLabel;
    ChestProduct product;
    Handle<Component> storeController;

    static QKStoreEquipChestInfoController* createAndPopup(const ChestProduct& chest,
                                                           Component* screen);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onBuy();
};

}  // namespace tolvaro
