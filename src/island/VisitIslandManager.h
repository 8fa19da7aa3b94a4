#pragma once

#include "engine/Object.h"
#include "island/TargetIslandManagerBase.h"

namespace tolvaro {

class VisitPanelController;

// The island manager of a visit: shows another player's island as it stands, with the visit
// panel over it and no buttons; the panel's close goes back to the scene before.
class VisitIslandManager : public TargetIslandManagerBase {
  public:
    void OnShow() override;
    void Release() override;

    VisitPanelController* visitPanel() const { return _visitPanel.Get(); }

  private:
    Handle<VisitPanelController> _visitPanel;
    bool _released = false;
};

}  // namespace tolvaro
