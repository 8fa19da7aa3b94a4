#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"

namespace tolvaro {

// A HUD icon of an offer from a "PackEntrance" template (a PackEntranceHelper): hidden while
// the tutorial runs; after it, shown and ticking its countdown every `interval` seconds, and a
// tap on it opens the offer.
class PackEntranceBase : public ActivityEntranceBase {
  public:
    Handle<Node> timeNode, discountNode;
    Handle<Text> timeLabel, discountLabel;
    TimerHandle timer;
    int32_t interval = 1;
    bool onceFlag = false;

    void refreshUI();
    virtual void refreshTime() = 0;
    virtual void onClick() = 0;

  protected:
    // Takes the template's parts and its tap; false when the template has no helper.
    bool BindHelper();
    void OnDestroy() override;
};

}  // namespace tolvaro
