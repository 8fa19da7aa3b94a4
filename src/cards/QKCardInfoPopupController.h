#pragma once

#include <string_view>

#include "ui/UIPopupBase.h"

namespace tolvaro {

// The album's help (template "UI/Card/CardInfoPopup": "Page0", "Page1", "LeftButton",
// "RightButton", "CloseButton"): two pages; the button of the page shown is hidden.
class QKCardInfoPopupController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKCardInfoPopupController";
    static constexpr int kPages = 2;

    static QKCardInfoPopupController* createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowPage(int page);
    int shownPage() const { return _page; }
    void OnLeft() { ShowPage(0); }
    void OnRight() { ShowPage(1); }

  private:
    int _page = -1;
};

}  // namespace tolvaro
