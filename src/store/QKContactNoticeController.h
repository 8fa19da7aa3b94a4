#pragma once

#include <string>
#include <string_view>

#include "ui/UIPopupBase.h"

namespace tolvaro {

// Offers to contact support about a purchase that did not complete; its feedback button opens
// the feedback form with the same reason and product. Arguments: 0 reason, 1 product id.
// Template "UI/Store/ContactNoticePopup": "FeedbackButton", "CloseButton".
class QKContactNoticeController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKContactNoticeController";

    std::string reason;
    std::string productId;

    static QKContactNoticeController* CreateAndPopup(std::string reason, std::string productId);
    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onFeedback();
};

}  // namespace tolvaro
