/*
 * Hides an island object, then destroys its node unless destruction is already under way.
 */
#include "island/IslandObjBase.h"

#include "engine/Node.h"

namespace tolvaro {

void IslandObjBase::Release() {
    node().SetActive(false);
    if (!node().IsDestroying())
        Node::Destroy(node());
}

}  // namespace tolvaro
