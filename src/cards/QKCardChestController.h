#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

// The light behind a card chest: two pictures ("Light1", "Light2") that fade in and turn.
class QKCardChestLightController : public Component {
  public:
    Handle<Image> light1, light2;
    float anglePerSec = 30;

    void Bind();
    void Show();

  protected:
    void Update() override;
};

// On each chest picture: passes the end of its "open" animation to the chest above it.
class QKCardChestLevelController : public Component, public AnimationEventReceiver {
  public:
    void OnAnimationEvent(std::string_view eventName) override;
};

// An animated card chest (template "CardChest" of the UI group "Card": the pictures "Wooden",
// "Golden" and "Magical" with their "open" and "drop" animations, "Light", "Count" with
// "Count/Label", and "CardHolder", where dealt cards start). Lives under the popup that shows
// it.
class QKCardChestController : public Component {
  public:
    using Action = std::function<void()>;
    static constexpr double kShowLightDelay = 0.66;

    Handle<Node> woodenChest, goldenChest, magicalChest, currChest;
    Handle<QKCardChestLightController> lightObj;
    Handle<Node> countNode;
    Handle<Text> countLabel;
    Handle<Node> cardHolder;
    int32_t cardsCount = 0;
    TimerHandle showLightTimer;
    Action animOver;
    Vector3 dropToPos;

    // The chest's base card count by item type: wooden 2, golden 4, magical 8, any other 0.
    static int32_t BaseCardCount(ItemType itemType);
    // A chest of the template under `parent`; null without the template.
    static QKCardChestController* Create(Node& parent);

    void Bind();
    void Init(ItemType itemType);
    void OpenAndDrop(Vector3 dropTo, Action onFinished);
    void OpenChestOver();
    void SetCount(int32_t count);
    void PopCount();
    bool Opened() const { return _opened; }

  private:
    bool _opened = false;
};

}  // namespace tolvaro
