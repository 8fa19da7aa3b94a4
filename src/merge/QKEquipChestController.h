#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "model/Item.h"

namespace tolvaro {

// An equipment chest or a random box that drops and opens (template "EquipChest" of the UI
// group "EquipGet": the pictures "Wooden", "Golden", "Magical" and "RandomBox", each with the
// "drop" and "open" animations, "RandomBox/Close" and "RandomBox/Open", "Count" with
// "Count/Label", and "EquipBornHolder", where the pieces come out). Lives under the popup that
// shows it.
class QKEquipChestController : public Component {
  public:
    using Action = std::function<void()>;
    static constexpr double kDropSeconds = 0.33;
    static constexpr double kOpenSeconds = 0.5;
    // The random box whose pictures are the template's own.
    static constexpr int32_t kPlainBoxId = 10001;

    Handle<Node> woodenChest, goldenChest, magicalChest, randomBox, currChest;
    Handle<Image> randomBoxClose, randomBoxOpen;
    Handle<Node> countNode;
    Handle<Text> countLabel;
    Handle<Node> equipBornHolder;
    Item _chestData;

    // A chest of the template under `parent`; null without the template.
    static QKEquipChestController* Create(Node& parent);

    void Bind();
    // Shows the picture of the chest's item type (none for another type) without its count.
    void Init(const Item& chestData);
    // Falls to `dropToPos` (the parent's space) and opens; `onFinished` once it stands open.
    void DropAndOpen(Vector3 dropToPos, Action onFinished);
    void OpenChest(Action onFinished);
    bool Opened() const { return _opened; }

  private:
    void Trigger(const char* name);
    TimerHandles _timers;
    bool _opened = false;
};

}  // namespace tolvaro
