#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "model/EquipInfo.h"

namespace tolvaro {

// One stack of the merge board's bubble reserve (template "BubbleItem" of the UI group
// "Merge": "Icon", "Count" and a button): its icon and count, drifting up and down; a tap
// hands its pieces to the board.
class BubbleItemController : public Component {
  public:
    EquipInfo equipInfo;
    Handle<Image> icon;
    Handle<Text> countLabel;
    Vector3 startPos;
    std::function<void(BubbleItemController&)> onClick;

    // A bubble of the template under `parent`; null without the template.
    static BubbleItemController* Create(Node& parent);

    void setEquipInfo(const EquipInfo& info);
    // Drifts from `pos`, starting after a random wait.
    void startDrift(Vector3 pos);
    void stopDrift();

  protected:
    void Awake() override;

  private:
    Routine Drift(int wait);
    RoutineHandle _drift;
};

}  // namespace tolvaro
