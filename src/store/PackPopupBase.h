#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "store/Product.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class Node;

// The sales popup of one offer product, shared by the special offers and the trigger pack. Its
// template carries a PackMainHelper (fixed layout: the template draws the goods, the popup
// fills their counts) or a PackFlexibleMainHelper (the goods in slot groups of three to five);
// with neither it closes on the next tick. It shows the price, the crossed-out price eight
// times it, the countdown, and buys the product: the granted goods are presented by the store's
// reward popup while this one hides, and it closes when their presentation ends. The
// continuation runs once, when it goes.
class PackPopupBase : public UIPopupBase {
  public:
    static constexpr float kChestScale = 1.15f;
    static constexpr int kOriginFactor = 8;
    static constexpr size_t kMaxRewards = 5;

    Handle<Text> timeLabel, originLabel, priceLabel, discountLabel, availableLabel, spinLabel,
        coinLabel, gemLabel, cardPackLabel, weaponPackLabel;
    std::vector<Handle<Node>> rewardNode, reward3Node, reward4Node, reward5Node;
    bool useBig = false;
    float imageScale = 1;
    int fontSize = 50;
    int labelOffset = -36;
    int packType = 0;  // 0 fixed layout, 1 flexible layout
    std::function<void()> callback;
    int32_t interval = 1;
    TimerHandle timer;
    float chestScale = kChestScale;

    void refreshUI();
    void refreshTime();
    void refreshOldUI();
    void refreshNewUI();
    void refreshRewardPos(Image* image, Text* label, ItemType type, Node* info);
    float getRewardScale(ItemType type) const;
    void showOriginPrice(const std::string& priceText, int64_t cents);
    void refreshLocalizedPrice();
    void onBuy();
    void onClose() { Close(); }
    // The goods were granted and are being presented: hidden meanwhile.
    bool isFakeClosed() const { return _fakeClosed; }

  protected:
    // Binds the template's helper and starts the popup for `product`; false (and a close on
    // the next tick) when the template has neither helper.
    bool OpenFor(const Product* product, std::function<void()> continuation);
    virtual std::string timeText() const = 0;
    // The "still available" text, none to hide it.
    virtual std::optional<std::string> availableText() const = 0;
    void OnDestroy() override;

  private:
    bool BindHelper();
    void onPurchase(IEventParam* param);
    void onPurchaseAnimOver(IEventParam* param);
    void onStoreUpdate(IEventParam*) { refreshLocalizedPrice(); }
    void onCloseEvent(IEventParam*) { Close(); }
    bool IsMine(IEventParam* param) const;

    std::optional<Product> _product;
    bool _fakeClosed = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
