#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Timer.h"
#include "model/PetInfo.h"

namespace tolvaro {

class PetFigureItem;
class SkeletonAnimation;

// One pet on the pet screen: the egg (looping "egg_idle", with its marker) while the pet is not
// owned or not hatched, else the figure with its driver, idling hungry or full; the hatching
// show; the actions the screen asks for, with their sounds; a tap that hatches an owned egg or
// pokes the pet. The figure and the egg (children "EggEffect", "EggBoomEffect") are the pet's
// templates (PetTemplates.h), placed under the child "PetNode" (or the cell itself); the
// marker is the child "EggSteering". The screen is a PetScreenInterface.
class PetCellItemController : public Component {
  public:
    static constexpr double kEggOpenSeconds = 1.9;

    void init(int32_t petId, Handle<Component> controller);
    void onPetTouch();
    // The hatching show; `callback` runs once, when the pet has appeared (at once without an
    // egg to open).
    void petAppear(std::function<void()> callback);
    void petSelect(std::function<void()> callback);
    float petEatFood();
    void petEatExp();
    void petUpgrade();
    void petIdle();
    void refreshPetInfo();
    Vector3 getPetPos() const;
    Vector3 geteMousePos() const;

    int32_t petId() const { return _petId; }
    bool hungry() const { return isHungry; }
    PetFigureItem* driver() const { return petSpinItem.Get(); }
    Node* figure() const { return _figure.Get(); }
    Node* egg() const { return _egg.Get(); }
    SkeletonAnimation* eggAnim() const { return petEggAnim.Get(); }

  private:
    void PlayClickSound() const;
    bool Animating() const;

    Handle<Node> petNode;
    Handle<Node> eggSteering;
    Handle<Node> _figure;
    Handle<Node> _egg;
    Handle<SkeletonAnimation> petEggAnim;
    Handle<SkeletonAnimation> petAnim;
    Handle<Node> mouseNode;
    int32_t _petId = 0;
    PetInfo _petInfo;
    bool isHungry = false;
    Handle<PetFigureItem> petSpinItem;
    Handle<Component> _controller;
    TimerHandle _appearTimer;
};

}  // namespace tolvaro
