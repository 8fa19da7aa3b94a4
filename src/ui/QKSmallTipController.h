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

// A hint of a few lines at a world position; one at a time. Arguments: 0 text, 1 position,
// 2 autoClose (closes itself after 2.5 s), 3 size (zero gives 400 x 200).
class QKSmallTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKSmallTipController";

    Handle<Node> rootNode;
    Handle<Text> contentLabel;
    std::string content;
    bool autoClose = false;
    TipLayout::Point fromPos;
    Vector2 rect;

    // Null (nothing happens) while a small tip is open.
    static QKSmallTipController* createAndPopup(std::string content, TipLayout::Point pos,
                                                bool autoClose = false, Vector2 rect = {});

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();

  protected:
    void OnDestroy() override;

  private:
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
