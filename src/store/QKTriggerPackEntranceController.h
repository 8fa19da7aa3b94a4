#pragma once

#include <optional>
#include <string_view>

#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"
#include "store/Product.h"

namespace tolvaro {

// The HUD icon of the trigger pack, from "SpecialOffer/<pack name>/PackEntrance" (a
// PackEntranceHelper): the time left of the pack's window by the server clock, hidden once
// the window is over (shown again by a later one), and a tap that opens the pack's popup.
// Hidden while the tutorial runs. Arguments: 0 product (TriggerProduct).
class QKTriggerPackEntranceController : public ActivityEntranceBase {
  public:
    static constexpr std::string_view ClassName = "QKTriggerPackEntranceController";

    Handle<Node> timeNode, discountNode;
    Handle<Text> timeLabel, discountLabel;
    TimerHandle timer;
    int32_t interval = 1;
    bool onceFlag = false;
    std::optional<TriggerProduct> triggerProduct;

    // The icon for `product`; null when its bundle is not in the cache or its template cannot
    // be had.
    static QKTriggerPackEntranceController* createPackIcon(const TriggerProduct& product);

    void Open(const Args& args) override;
    void refreshUI();
    void refreshTime();
    void onClick();

  protected:
    void OnDestroy() override;
};

}  // namespace tolvaro
