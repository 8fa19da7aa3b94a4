#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/IEventParam.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Product.h"

namespace tolvaro {

class MultiTiersPackActivity;
class PackIntroducePopupBase;

// One product of a pack popup: its goods, its buy button with the price (the word for free, or
// the platform store's localised price once known), the done mark of a taken tier, the lock of
// a later one, and the animations of a tier that is finished and of the tier that opens next.
// Parts of its template, each optional: "Background" (Image), "Rewards", "BuyButton" (Button)
// with "BuyButton/Label" (Text), "Lock", "BuyCount" (Text), "Available" (Text), "Done",
// "Anim", "UnlockBackground" (Image), "Arrow" (Image).
class PackCellBase : public Component {
  public:
    static constexpr float kChestScale = 1.3f;

    Handle<Image> cellBackground;
    Handle<Node> rewardNode;
    Handle<Node> buttonNode;
    Handle<Text> buttonLabel;
    Handle<Node> lockImage;
    Handle<Text> buyCountLabel;
    Handle<Text> textLabel;
    Handle<Node> doneImage;
    Handle<Node> animNode;
    Handle<Image> unlockBackground;

    // Takes the template's parts, listens to its button and to the store's localised prices.
    virtual void setProductData(PackIntroducePopupBase& popup, std::shared_ptr<Product> product,
                                int32_t index);
    virtual void refreshUI();
    // The counter of how often the tier can still be taken; nothing in cells without one.
    virtual void refreshBuyLabel() {}
    void refreshLocalizedPrice();
    virtual void onClickBuy();
    // The tier of this cell is taken as often as it may be.
    bool isFinishCurrent() const;
    virtual void showUnlockAnim(std::function<void()> continuation);
    virtual void showFinishAnim(std::function<void()> continuation);

    int32_t index() const { return _index; }
    const std::shared_ptr<Product>& product() const { return _product; }
    PackIntroducePopupBase* controller() const { return _controller.Get(); }
    MultiTiersPackActivity* activity() const;
    // A step of the cell's animations, `seconds` from now, dropped with the cell.
    void After(double seconds, std::function<void()> step);

  protected:
    void OnDestroy() override;
    // The goods under the reward node; `loadingLook` shows the bar while a picture loads.
    void showGoods(bool loadingLook);
    // The price text, or the word for free when the product costs nothing (`freeWord`).
    void showPrice(bool freeWord);
    // Done mark, button and lock against the event's current tier.
    void showTierState();
    // The buy button grows a little, then shrinks to nothing.
    void popButtonAway();
    // The sprite a locked cell's background takes; none keeps the background.
    virtual std::optional<std::string> lockedSprite() const { return std::nullopt; }
    // After the unlock's pause, before the cell's continuation: the list slides here.
    virtual void afterUnlockPause(std::function<void()> done) { done(); }

    Handle<PackIntroducePopupBase> _controller;
    std::shared_ptr<Product> _product;
    int32_t _index = 0;
    ScopedConnections _connections;
    TimerHandles _anim;

  private:
    void onStoreUpdate(IEventParam*);
};

}  // namespace tolvaro
