#pragma once

#include <string_view>

#include "store/ads/VideoOfferPopup.h"

namespace tolvaro {

// The video offer of the lack-of-spins queue, place "popSpin". Template "UI/Ad/MoreSpinPopup".
class QKMoreSpinController : public VideoOfferPopup {
  public:
    static constexpr std::string_view ClassName = "QKMoreSpinController";

    // Opens the offer; when it cannot open, the continuation runs at once.
    static QKMoreSpinController* createAndPopup(RewardAdType type, std::function<void()> then);

  protected:
    const char* PlaceName() const override { return "popSpin"; }
    void ShowItem(const Item& item) override;
};

}  // namespace tolvaro
