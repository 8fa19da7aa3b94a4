#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The top-most network notice (gate failures). Arguments: 0 text, 1 button callback,
// 2 whether the button closes the notice; with `needClose` false it stays open.
class QKNetNoticeController : public UIHighestPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKNetNoticeController";
    using Callback = std::function<void()>;

    Handle<Text> content;
    Handle<Button> button;
    std::string contentStr;
    Callback onYesCallback;
    bool needClose = true;

    // The notice, or null when it cannot be opened.
    static QKNetNoticeController* Show(std::string content, Callback yesCallback = {},
                                       bool needClose = true);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void onClickYes();
};

}  // namespace tolvaro
