#pragma once

#include "engine/Component.h"

namespace tolvaro {

class IslandTargetButton;

// One raid spot of an island template: its tap target, and whether it was dug. While a dig
// runs the spot's picture is hidden and it takes no taps; a failed dig gives both back.
class RaidController : public Component {
  public:
    bool Raided = false;

    IslandTargetButton* Button() const;
    void BeginProcess();
    void EndProcess(bool succeed);
    bool Processing() const { return _processing; }

  private:
    bool _processing = false;
};

}  // namespace tolvaro
