#pragma once

#include <functional>

#include "ui/UIPopupBase.h"

namespace tolvaro {

// A card popup with a close action: the action runs once, when the popup is gone after
// closing (a popup torn down with the whole UI at a restart runs nothing).
class CardPopupBase : public UIPopupBase {
  public:
    std::function<void()> closeCallback;
    void DestroySelf() override;
};

}  // namespace tolvaro
