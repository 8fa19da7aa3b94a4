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
class Text;

// Sells one gem pack when the player lacks gems (the equipment speed-up); closes once the
// server granted it, and runs its continuation when it goes. Arguments: 0 product
// (std::shared_ptr<Product>), 1 continuation. Template "UI/Merge/ReplenishGemPopup":
// "BuyButton/Price", "Gem", "Money", "BuyButton", "CloseButton". The pack's picture is the
// shop table's "gems" entry of its product key; without one the template's stays.
class QKReplenishGemController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKReplenishGemController";

    Handle<Text> priceLabel, gemLabel;
    Handle<Image> moneyImage;
    std::shared_ptr<Product> gemProduct;
    std::function<void()> callback;

    // Nothing opens for a null product; the continuation then runs at once.
    static QKReplenishGemController* createAndPopup(std::shared_ptr<Product> product,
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
