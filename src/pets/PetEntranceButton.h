#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"

namespace tolvaro {

class IEventParam;
class Node;
class SkeletonAnimation;

// The pet in battle standing on the slot screen as its pet button (the egg while no pet is in
// battle), with a marker while it is hungry; the slot, which owns the button, takes its taps.
// While shown it looks at the pet every 10 s; that timer ends with the button. Its hungry
// marker is the child "Hungry".
class PetEntranceButton : public Component {
  public:
    static constexpr float petScale = 0.45f;
    static constexpr float petPosY = -0.63f;
    static constexpr double kRefreshSeconds = 10;
    static constexpr int32_t kEntranceIsland = 4;

    void showPetAnim();
    void refreshPetStatus();

    int32_t shownPetId() const { return petId; }
    bool hungry() const { return isHungry; }
    bool enabled() const { return isEnable; }
    Node* figure() const { return petObj.Get(); }
    Node* hungryMarker() const { return hungryNode.Get(); }
    SkeletonAnimation* anim() const { return petAnim.Get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnGoToNextIsland(IEventParam*);
    void SetHungry(bool hungry);

    Handle<Node> hungryNode;
    Handle<Node> petObj;
    Handle<SkeletonAnimation> petAnim;
    int32_t petId = -1;
    bool isHungry = false;
    bool isEnable = false;
    bool exitFromPet = false;
    TimerHandle _refreshTimer;
    ScopedConnections _connections;
};

}  // namespace tolvaro
