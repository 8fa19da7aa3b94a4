#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Timer.h"
#include "voyage/VoyagePopupBase.h"

namespace tolvaro {

// The voyage's rules, from the event's introduction template: "TipsLabel1" to "TipsLabel3",
// "Button" with "Button/Label". The callback, when given, runs when the popup goes.
class VoyageInfoController : public VoyagePopupBase {
  public:
    static constexpr std::string_view ClassName = "VoyageInfoController";

    // Does nothing for an empty path.
    static VoyageInfoController* createAndPopup(const std::string& path,
                                                std::function<void()> callback);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void onClickButton();
};

}  // namespace tolvaro
