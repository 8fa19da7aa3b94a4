#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/Object.h"
#include "model/Product.h"
#include "store/ReplenishPopupBase.h"

namespace tolvaro {

class Text;

// Sells one gem pack when the player lacks gems (the equipment speed-up): its gems and its
// picture, the shop table's "gems" entry of its product key (without one the template's
// stays). Template "UI/Merge/ReplenishGemPopup": the shared parts and "Gem".
class QKReplenishGemController : public ReplenishPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKReplenishGemController";

    Handle<Text> gemLabel;
    std::shared_ptr<Product> gemProduct;

    // Nothing opens for a null product; the continuation then runs at once.
    static QKReplenishGemController* createAndPopup(std::shared_ptr<Product> product,
                                                    std::function<void()> callback);

  protected:
    std::shared_ptr<Product>& offered() override { return gemProduct; }
    void BindParts(NodeBinder& bind) override;
    void refreshOffer(const Product& offer) override;
};

}  // namespace tolvaro
