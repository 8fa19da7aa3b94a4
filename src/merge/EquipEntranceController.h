#pragma once

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"

namespace tolvaro {

class IEventParam;

// The HUD's equipment button ("SlotGroup/LeftBottomGroup/EquipEntrance" with "RedDot"): it
// opens the merge board and shows a red dot while the board has news (equipment placed, a
// cool-down ended), checked every `interval` seconds. It ignores taps while the slot cannot be
// left or a building is under way.
class EquipEntranceController : public Component {
  public:
    static constexpr const char* kPath = "SlotGroup/LeftBottomGroup/EquipEntrance";
    static constexpr double interval = 5.0;

    Handle<Node> redDot;
    TimerHandle timer;
    bool isInited = false;

    // Attaches the entrance to the HUD's button (once); null when the HUD has no such button.
    static EquipEntranceController* AttachTo(Node& hud);

    void init();
    // Visible once the equipment function is open and its chest tutorial is over.
    void show();
    void hide();
    void setPosition(Vector3 pos);
    void onClick();
    void showRedDot(bool show);
    bool redDotShown() const;

  private:
    void OnGetNewEquip(IEventParam*);
    ScopedConnection _getNewEquip;
};

}  // namespace tolvaro
