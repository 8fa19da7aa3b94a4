/*
 * Implements the panel interface on the component's own node, leaving placement and sliding to
 * PlaceNode and SlideNode.
 */
#include "ui/NodePanel.h"

#include "engine/Node.h"

namespace tolvaro {

void NodePanel::show() {
    node().SetActive(true);
}

void NodePanel::hide() {
    node().SetActive(false);
}

void NodePanel::movePanel(float posX) {
    PlaceNode(node(), posX);
}

void NodePanel::panelMoveAnim(float posX, std::function<void()> moveEnd) {
    SlideNode(node(), posX, std::move(moveEnd));
}

}  // namespace tolvaro
