#pragma once

#include <string_view>

#include "ui/TipLayout.h"
#include "ui/UITipsBase.h"

namespace tolvaro {

// The daily bonus's help tip: placed at a world position, closed by a tap anywhere after
// half a second.
class QKDailyBonusTipController : public UITipsBase {
  public:
    static constexpr std::string_view ClassName = "QKDailyBonusTipController";

    TipLayout::Point fromPos;

    // Null when a tip is open already.
    static QKDailyBonusTipController* createAndPopup(TipLayout::Point pos);

    void Open(const Args& args) override;
};

}  // namespace tolvaro
