#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The viking slot's rules on three pages, opened on the middle one; left and right step one
// page and stop at the ends, hiding their button there. Its going runs the callback once.
// Template (the event's "PayTablePopup"): "Page0" to "Page2", "BtnLeft", "BtnRight",
// "BtnClose", "TitleLabel", "TitleLabel1" to "TitleLabel11".
class VikingQuestPayTableController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "VikingQuestPayTableController";
    static constexpr int maxType = 2;

    static VikingQuestPayTableController* createAndPopup(const std::string& templatePath,
                                                         std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void DestroySelf() override;
    void onLeft() { ShowPage(infoType - 1); }
    void onRight() { ShowPage(infoType + 1); }
    int page() const { return infoType; }

  private:
    void ShowPage(int page);

    int infoType = 1;
    std::function<void()> closeCallback;
};

}  // namespace tolvaro
