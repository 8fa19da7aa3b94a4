#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/Object.h"
#include "model/Product.h"
#include "store/ReplenishPopupBase.h"

namespace tolvaro {

class Node;
class Text;

// Sells one discount product when the player lacks coins, spins or pet goods: its amount, the
// icon and title of its kind and its extra share. Template "UI/Store/ReplenishPopup": the
// shared parts and "Count", "Title", "TipBack" with "TipBack/Tip".
class QKReplenishController : public ReplenishPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKReplenishController";

    Handle<Text> countLabel, titleLabel, tipLabel;
    Handle<Node> tipBack;
    std::shared_ptr<Product> product;

    static QKReplenishController* createAndPopup(std::shared_ptr<Product> product,
                                                 std::function<void()> callback);

  protected:
    std::shared_ptr<Product>& offered() override { return product; }
    void BindParts(NodeBinder& bind) override;
    void refreshOffer(const Product& offer) override;
};

}  // namespace tolvaro
