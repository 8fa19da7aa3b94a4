#pragma once

#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/TipLayout.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// A one-line text with an arrow at the touched point; one at a time. Arguments: 0 position,
// 1 text, 2 close time in seconds (only times above 0.5 s close it by itself).
class CommonTextTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "CommonTextTipController";

    Handle<Text> textLabel;
    Handle<RectTransform> rootNode, bgNode;
    Handle<Node> arrow;
    TipLayout::Point fromPos;

    // Null (nothing happens) while such a tip is open.
    static CommonTextTipController* createAndPopup(TipLayout::Point pos, std::string text,
                                                   float closeTime);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();

  protected:
    void OnDestroy() override;

  private:
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
