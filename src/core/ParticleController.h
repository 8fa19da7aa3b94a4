#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace tolvaro {

// Sits next to a particle effect: plays it once (looping off) and calls every handler of
// endCallback when it stops.
class ParticleController : public Component {
  public:
    std::vector<std::function<void()>> endCallback;

  protected:
    void Start() override;
};

}  // namespace tolvaro
