#pragma once

#include <optional>
#include <string_view>

#include "model/Product.h"
#include "store/PackEntranceBase.h"

namespace tolvaro {

// The HUD icon of the trigger pack, from "SpecialOffer/<pack name>/PackEntrance": the time left of
// the pack's window by the server clock, hidden once the window is over (shown again by a later
// one), and a tap that opens the pack's popup. Arguments: 0 product (TriggerProduct).
class QKTriggerPackEntranceController : public PackEntranceBase {
  public:
    static constexpr std::string_view ClassName = "QKTriggerPackEntranceController";

    std::optional<TriggerProduct> triggerProduct;

    // The icon for `product`; null when its bundle is not in the cache or its template cannot
    // be had.
    static QKTriggerPackEntranceController* createPackIcon(const TriggerProduct& product);

    void Open(const Args& args) override;
    void refreshTime() override;
    void onClick() override;
};

}  // namespace tolvaro
