#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/PackPopupBase.h"

namespace tolvaro {

class SpecialOfferActivity;

// The sales popup of a special offer, from the event's "PackPopup" template: the countdown to
// the event's end and how many of the product are still to be had. It sells only until the
// event's end and then closes (unless it is presenting goods already granted). Arguments:
// 0 product (Product), 1 event id (int32_t), 2 continuation.
class QKPackMainController : public PackPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKPackMainController";

    int32_t activityId = 0;

    // Opens the popup for `product` of `offer`; nothing opens when the event's bundle is not in
    // the cache or its template cannot be had, and then `callback` runs at once. It runs once
    // in every case.
    static QKPackMainController* createAndPopup(const Product& product,
                                                const SpecialOfferActivity& offer,
                                                std::function<void()> callback);
    void Open(const Args& args) override;
    void refreshTime() override;

  protected:
    std::string timeText() const override;
    std::optional<std::string> availableText() const override;
    bool onSale() const override;

  private:
    const SpecialOfferActivity* Offer() const;

    bool _ended = false;
};

}  // namespace tolvaro
