#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "model/Item.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class BattlePassActivity;
class BattlePassIntroduceController;

// One entry of the purchase screen's summary, from the "BattlePassCommonItem" template of the
// shared event bundle: the item's picture ("RewardImage") and count ("RewardLabel"). Chests
// and event items show the event's own icons.
class BattlePassCommonItemController : public Component {
  public:
    ItemType _itemType = ItemType::Coin;
    int64_t _itemCount = 0;
    std::vector<Item> _itemList;
    int32_t _activityId = 0;

    static BattlePassCommonItemController* createRewardItem(Node& parent, const Item& item,
                                                            int32_t activityId, bool needShow,
                                                            bool showOrigin);
    void setItem(const Item& item, bool needShow, bool showOriginItem);
    void setRewardLabel(bool needShow, bool showOriginItem, int32_t itemId);
    void addItem(const Item& newItem);
    ItemType getItemType() const { return _itemType; }
    void setActivity(int32_t activityId) { _activityId = activityId; }
    void disableClick();
};

// The offer of the pass ("UI/ActivityCommon/BattlePassBuyPopup"): the summary of the whole
// track, the time left and the price; its buy button starts the store's purchase of the pass
// product. The store hands the grant here while the screen is open; the screen has the
// registry take the new record, lets the main screen play the unlock, and closes. It follows
// the event's record too: once the record shows the pass owned (whatever road the grant took)
// it closes, and a buy is refused, so a pass is never paid twice. Template paths: "TimeLabel",
// "RewardNode", "BuyButton/PriceLabel", "TitleImage", "TipImage", "BuyButton", "CloseButton".
class BattlePassBuyController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "BattlePassBuyController";

    int32_t _activityId = 0;
    Handle<BattlePassIntroduceController> _controller;
    std::vector<Item> _rewardItems;
    int32_t interval = 1;
    int columns = 4;

    static BattlePassBuyController* createAndPopup(int32_t activityId,
                                                   BattlePassIntroduceController* controller);

    void Open(const Args& args) override;
    void refreshUI();
    void refreshTime();
    void refreshLocalizedPrice();
    void onBuy();
    void onClose();
    void onS2CProtoEvent(IEventParam* param);
    void onStoreUpdate(IEventParam* param);
    void onRefreshPass(IEventParam* param);

  protected:
    void OnDestroy() override;

  private:
    BattlePassActivity* Activity() const;
    TimerHandle _timer;
    ScopedConnections _listeners;
    bool _passOwned = false;  // the record shows the pass: the screen has begun to close
};

}  // namespace tolvaro
