#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"

namespace tolvaro {

class Product;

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
    // The badge of the share saved on `product`; hidden when nothing is on sale or nothing is
    // saved, so that it never stands empty.
    void showDiscount(const Product* product);
    void OnDestroy() override;

  private:
    // The share the badge shows: the badge is asked every tick and its text changes seldom.
    int32_t _shownDiscount = -1;
};

}  // namespace tolvaro
