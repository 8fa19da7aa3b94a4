#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "model/Product.h"
#include "store/OfferPopupBase.h"

namespace tolvaro {

class Node;

// The sales popup of one offer product, shared by the special offers and the trigger pack. Its
// template carries a PackMainHelper (fixed layout: the template draws the goods, the popup
// fills their counts) or a PackFlexibleMainHelper (the goods in slot groups of three to five);
// with neither it closes on the next tick. Its crossed-out price is eight times the price.
class PackPopupBase : public OfferPopupBase {
  public:
    static constexpr float kChestScale = 1.15f;
    static constexpr int kOriginFactor = 8;
    static constexpr size_t kMaxRewards = 5;

    Handle<Text> timeLabel, discountLabel, availableLabel, spinLabel, coinLabel, gemLabel,
        cardPackLabel, weaponPackLabel;
    std::vector<Handle<Node>> rewardNode, reward3Node, reward4Node, reward5Node;
    bool useBig = false;
    float imageScale = 1;
    int fontSize = 50;
    int labelOffset = -36;
    int packType = 0;  // 0 fixed layout, 1 flexible layout
    float chestScale = kChestScale;

    void refreshUI();
    void refreshTime() override;
    void refreshOldUI();
    void refreshNewUI();
    void refreshRewardPos(Image* image, Text* label, ItemType type, Node* info);
    float getRewardScale(ItemType type) const;
    void onClose() { Close(); }

  protected:
    // Binds the template's helper and starts the popup for `product`; false (and a close on
    // the next tick) when the template has neither helper.
    bool OpenFor(const Product* product, std::function<void()> continuation);
    virtual std::string timeText() const = 0;
    // The "still available" text, none to hide it.
    virtual std::optional<std::string> availableText() const = 0;
    const Product* offer() const override { return _product ? &*_product : nullptr; }
    std::optional<std::string> originPrice(const std::string& priceText,
                                           int64_t cents) const override;

  private:
    bool BindHelper();
    // The extra the product gives, hidden for a product that gives none.
    void refreshDiscount();

    std::optional<Product> _product;
};

}  // namespace tolvaro
