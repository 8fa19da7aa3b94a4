#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/PackPopupBase.h"

namespace tolvaro {

class TriggerProduct;

// The sales popup of the trigger pack, from "SpecialOffer/<pack name>/PackPopup": the countdown
// to the end of the pack's window (00:00:00 once it is over) and no availability text.
// Arguments: 0 product (Product), 1 continuation.
class QKTriggerPackMainController : public PackPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKTriggerPackMainController";

    // Opens the popup for `product`; nothing opens when the pack's bundle is not in the cache
    // or its template cannot be had, and then `callback` runs at once. It runs once in every
    // case.
    static QKTriggerPackMainController* createAndPopup(const TriggerProduct& product,
                                                       std::function<void()> callback);
    void Open(const Args& args) override;

  protected:
    std::string timeText() const override;
    std::optional<std::string> availableText() const override { return std::nullopt; }
};

// The trigger pack's bundle, "SpecialOffer/<pack name lower case>.bdl"; empty for a name that
// may not become a path.
std::string TriggerPackBundle(const TriggerProduct& product);
// The seconds left of the trigger pack's window by the server clock, never below 0.
int64_t TriggerPackSecondsLeft();

}  // namespace tolvaro
