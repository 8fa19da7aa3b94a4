#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace tolvaro {

// Placed on screen templates: hides its node (with its children) when the node starts and
// shows it again `delayTime` seconds later.
class Delay : public Component {
  public:
    float delayTime = 1;

  protected:
    void Start() override;

  private:
    Routine ShowLater();
};

}  // namespace tolvaro
