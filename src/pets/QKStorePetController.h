#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "model/Item.h"
#include "model/Product.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class IEventParam;
class QKStorePetCellController;
class Text;

// The discounted packs of one pet food kind (experience food, or else common food), opened
// when the player wants to feed without stock. The prices follow the platform's localised
// ones; a purchase of one of its packs closes it. Arguments: 0 food kind (ItemType), 1 packs
// (std::vector<std::shared_ptr<Product>>). Template "UI/Store/StorePetPopup": "Title", "Tip",
// "Content", "CloseButton".
class QKStorePetController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKStorePetController";

    // How the popup lays out one food kind.
    struct Layout {
        const char* tip;
        const char* title;
        Vector2 contentSize;
        Vector2 cellSize;
        Vector2 spacing;
        const char* configKey;
        const char* cellTemplate;
    };
    static const Layout& LayoutFor(ItemType itemType);

    static QKStorePetController* createAndPopup(ItemType itemType,
                                                std::vector<std::shared_ptr<Product>> products);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClose() { Close(); }

    const std::map<std::string, QKStorePetCellController*>& cells() const { return storeDic; }

    Handle<Text> titleText;
    Handle<Text> tipText;
    Handle<Node> content;

  private:
    void ApplyLocalizedPrices();
    void OnPurchaseSuccess(IEventParam* param);

    ItemType _itemType = ItemType::PetFoodComm;
    std::vector<std::shared_ptr<Product>> _products;
    std::map<std::string, QKStorePetCellController*> storeDic;
    ScopedConnections _connections;
};

}  // namespace tolvaro
