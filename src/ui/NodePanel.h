#pragma once

#include "engine/Component.h"
#include "ui/PanelInterface.h"

namespace tolvaro {

// A panel that is only its node: shown, hidden and moved with the others. The store, album and
// leaderboard panels are this until their screens exist.
class NodePanel : public Component, public PanelInterface {
  public:
    void show() override;
    void hide() override;
    void movePanel(float posX) override;
    void panelMoveAnim(float posX, std::function<void()> moveEnd) override;
};

}  // namespace tolvaro
