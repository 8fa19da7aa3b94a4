#pragma once

#include <string_view>

#include "store/ads/VideoOfferPopup.h"

namespace tolvaro {

// The video offer of the lack-of-coins queue, place "popCoin". Template "UI/Ad/MoreCoinPopup".
class QKMoreCoinController : public VideoOfferPopup {
  public:
    static constexpr std::string_view ClassName = "QKMoreCoinController";

    // Opens the offer; when it cannot open, the continuation runs at once.
    static QKMoreCoinController* createAndPopup(RewardAdType type, std::function<void()> then);

  protected:
    const char* PlaceName() const override { return "popCoin"; }
    void ShowItem(const Item& item) override;
};

}  // namespace tolvaro
