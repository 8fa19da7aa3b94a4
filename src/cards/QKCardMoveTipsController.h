#pragma once

#include <string>
#include <string_view>

#include "core/Args.h"
#include "engine/ui/Widgets.h"
#include "ui/TipLayout.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// A speech bubble with a hint next to a spot (template "UI/Card/CardTips": "Bg", "Bg/Content",
// "Arrow"); one at a time, closed by a tap anywhere after 0.5 s. Direction 1 hangs it below
// the spot.
class QKCardMoveTipsController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKCardMoveTipsController";
    static constexpr float kArrowBelowY = 122;

    Handle<RectTransform> bgNode;
    Handle<Text> contentLabel;
    Handle<Node> arrow;
    std::string content;
    TipLayout::Point pos;
    int direction = 0;

    // Null while one is already open.
    static QKCardMoveTipsController* createAndPopup(std::string content, TipLayout::Point pos,
                                                    int direction);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
};

}  // namespace tolvaro
