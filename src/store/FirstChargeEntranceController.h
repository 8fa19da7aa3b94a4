#pragma once

#include <string_view>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "store/FirstChargeCountdown.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The HUD icon of the first-purchase offer: the offer's discount ("-50%") and its 24-hour
// countdown while the offer is open and the tutorial is over; a tap opens the offer's popup.
// Any purchase hides it for good (a player who paid has no first purchase to make). A
// discount the catalogue does not know yet is filled in once it does. Template
// "UI/TopUI/firstChargeIcon": "Discount" and "Time" texts and a button on the icon.
class FirstChargeEntranceController : public UIBase {
  public:
    static constexpr std::string_view ClassName = "FirstChargeEntranceController";

    Handle<Text> discountLabel, timeLabel;
    TimerHandle timer;
    FirstChargeCountdown countdown;
    int32_t interval = 1;
    bool onceFlag = false;
    bool needUpdateDiscount = false;

    static FirstChargeEntranceController* createActivityIcon();
    // The badge for a product with `discountPercent` more: the share of the price saved,
    // rounded down ("-50%" for 100, "-75%" for 300, "-0%" for 0).
    static std::string DiscountText(int32_t discountPercent);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void refreshTime();
    void refreshDiscount();
    void onClick();

  protected:
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam*);
    void onFinishGuide(IEventParam*) { refreshUI(); }

    ScopedConnections _connections;
};

}  // namespace tolvaro
