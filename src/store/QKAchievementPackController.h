#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "store/Product.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The achievement pack's popup: the pack's island, the multiplier of its goods, its goods and
// price, and the seconds left of the showing window (it closes when they run out). On the
// pack's last window a notice says so. Buying it hides the popup while the store's reward
// popup presents the grant; it closes when that ends. The continuation runs once, when it
// goes. Arguments: 0 pack (AchievementProduct), 1 seconds left (int64_t), 2 continuation.
// Template "UI/AchievementPack/AchievementPackPopup": "Content" with "Island", "Expire",
// "Multiplier", "Notice", "Rewards" (one slot per good), "BuyButton" with "BuyButton/Price",
// and "CloseButton".
class QKAchievementPackController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKAchievementPackController";

    Handle<Text> islandLabel, expireLabel, priceLabel, multiplierLabel;
    Handle<Node> noticeNode;
    std::vector<Handle<Node>> rewardNodes;
    std::optional<AchievementProduct> achievementPack;
    std::function<void()> callback;
    int64_t expireTime = 0;
    int32_t interval = 1;
    TimerHandle timer;

    // Opens the popup; null when it cannot be had, and then `callback` runs at once. It runs
    // once in every case.
    static QKAchievementPackController* createAndPopup(const AchievementProduct& pack,
                                                       int64_t secondsLeft,
                                                       std::function<void()> callback);
    // "X3" for 200 % more: the goods' multiple of the plain price.
    static std::string MultiplierText(int32_t discountPercent);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void refreshUI();
    void refreshTime();
    void refreshLocalizedPrice();
    void onBuy();
    bool isFakeClosed() const { return _fakeClosed; }

  protected:
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);
    void onPurchaseAnimOver(IEventParam* param);
    void onStoreUpdate(IEventParam*) { refreshLocalizedPrice(); }
    bool IsMine(IEventParam* param) const;

    bool _fakeClosed = false;
    ScopedConnections _connections;
};

}  // namespace tolvaro
