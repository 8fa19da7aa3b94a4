#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIBase.h"

namespace tolvaro {

// The tutorial's speech dialog. With an OK action its full-screen mask is the OK control: a tap
// anywhere closes it and runs the action once. Without one no mask is shown and the game under
// it stays in reach. While it waits for OK the HUD's swiping is off.
class GuideDialogController : public UIGuideBase {
  public:
    // The screen opened with arguments stays callable beside the overloads below.
    using UIBase::Show;
    static constexpr std::string_view ClassName = "GuideDialogController";

    Handle<Image> mask;
    Handle<Node> contentObj;
    Handle<Text> contentText;

    void Init(const Args& args) override;
    void Init();
    void Hide() override;
    void Show(const std::string& content, Vector2 pos, bool showOkBtn, bool withoutMask,
              std::function<void()> onOk);
    void OnOK();

  private:
    std::function<void()> _onOK;
};

}  // namespace tolvaro
