#pragma once

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The tip that pops up over the super-bet badge ("MAX BET" with the highest bet) and goes away
// on its own after about two seconds.
class QKSuperBetShowController : public Component {
  public:
    static constexpr double kStaySeconds = 1.5;

    // The tip at `position` (the badge's world position), under the slot's operation panel;
    // null when there is no slot panel or no template.
    static QKSuperBetShowController* createAndPopup(Vector3 position);

    Handle<Text> contentLabel;

  private:
    void Play();
};

}  // namespace tolvaro
