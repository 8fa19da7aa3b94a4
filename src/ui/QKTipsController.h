#pragma once

#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// A short text in a bubble that closes by itself after three seconds or on a tap. Arguments:
// 0 text, 1 size (a zero width gives 418 x 242), 2 font size (0 gives 34), 3 needArrow.
class QKTipsController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKTipsController";

    Handle<Image> background;
    Handle<Text> contentLabel;
    std::string contentStr;
    Vector2 backgroundSize;
    int fontSize = 0;
    bool needArrow = false;  // kept with the tip; the bubble looks the same either way

    static QKTipsController* createAndPopup(std::string content, Vector2 size, int fontSize = 0,
                                            bool needArrow = false);

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void refreshUI();
    void onClose();

  protected:
    void OnDestroy() override;

  private:
    bool onceFlag = false;
    TimerHandle _closeTimer;
};

}  // namespace tolvaro
