#pragma once

#include <functional>

#include "ui/PanelEnum.h"

namespace tolvaro {

class Node;

// One of the five side-by-side panels of the player scene. Positions are horizontal offsets in
// UI units (640 across the design screen); a panel's node stands at offset / 100 in world units.
class PanelInterface {
  public:
    static constexpr float kUnitsPerWorldUnit = 100;

    virtual ~PanelInterface() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void disableScrollView() {}
    virtual void enableScrollView() {}
    virtual void onPreEnter() {}
    virtual void onEnter() {}
    virtual void onLeave(PanelEnum nextPanel) { (void)nextPanel; }
    virtual void movePanel(float posX) = 0;
    virtual void panelMoveAnim(float posX, std::function<void()> moveEnd) = 0;

  protected:
    // The shared way a panel places and slides its node.
    static void PlaceNode(Node& node, float posX);
    static void SlideNode(Node& node, float posX, std::function<void()> moveEnd);
};

}  // namespace tolvaro
