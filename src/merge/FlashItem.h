#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The flash of one merge-board cell while a merge preview includes it: a half-transparent
// white image pulsing brighter on the drop cell than on the others.
class FlashItem : public Component {
  public:
    Handle<Image> image;

    void showFlash(bool highLight);
    void stopFlash();
    bool flashing() const { return _loop.IsRunning(); }

  protected:
    void Awake() override;

  private:
    Routine Loop(float peak);
    RoutineHandle _loop;
};

}  // namespace tolvaro
