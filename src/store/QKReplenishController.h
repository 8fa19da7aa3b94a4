#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "model/Product.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Image;
class Node;
class Text;

// Sells one discount product when the player lacks coins, spins or pet goods; closes once the
// server granted it, and runs its continuation when it goes. Arguments: 0 product
// (std::shared_ptr<Product>), 1 continuation. Template "UI/Store/ReplenishPopup":
// "BuyButton/Price", "Count", "Money", "Title", "TipBack" with "TipBack/Tip", "BuyButton",
// "CloseButton".
class QKReplenishController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKReplenishController";

    Handle<Text> priceLabel, countLabel, titleLabel, tipLabel;
    Handle<Image> moneyImage;
    Handle<Node> tipBack;
    std::shared_ptr<Product> product;
    std::function<void()> callback;

    static QKReplenishController* createAndPopup(std::shared_ptr<Product> product,
                                                 std::function<void()> callback);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void refreshLocalizedPrice();
    void onBuy();

  protected:
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);
    void onStoreUpdate(IEventParam*);

    ScopedConnections _connections;
};

}  // namespace tolvaro
