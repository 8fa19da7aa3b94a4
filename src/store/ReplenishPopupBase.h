#pragma once

#include <functional>
#include <memory>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "model/Product.h"
#include "ui/UIManager.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Image;
class NodeBinder;
class Text;

// What the replenish popups share: one product offered when the player lacks something, its
// price on the buy button (the platform's localised one once known, also while open), a buy
// that starts the purchase, a close as soon as the server granted that very product, and the
// continuation, run once when the popup goes. Arguments: 0 product (std::shared_ptr<Product>),
// 1 continuation. Template parts: "BuyButton/Price", "Money", "BuyButton", "CloseButton".
class ReplenishPopupBase : public UIPopupBase {
  public:
    Handle<Text> priceLabel;
    Handle<Image> moneyImage;
    std::function<void()> callback;

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    // The server's price text, the popup's own content, then the localised price.
    void refreshUI();
    void refreshLocalizedPrice();
    void onBuy();

  protected:
    // Opens popup T for `product`. A null product opens nothing, and neither does a popup that
    // cannot open: the continuation then runs at once.
    template <class T>
    static T* Popup(std::shared_ptr<Product> product, std::function<void()> callback) {
        T* popup =
            product ? UIManager::Instance().OpenPopup<T>({std::move(product), callback}) : nullptr;
        if (!popup && callback)
            callback();
        return popup;
    }
    // The product on offer, which each popup keeps under its own name.
    virtual std::shared_ptr<Product>& offered() = 0;
    // Binds the popup's own parts of its template.
    virtual void BindParts(NodeBinder& bind) = 0;
    // Draws the popup's own content from the product on offer.
    virtual void refreshOffer(const Product& product) = 0;
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);
    void onStoreUpdate(IEventParam*);

    ScopedConnections _connections;
};

}  // namespace tolvaro
