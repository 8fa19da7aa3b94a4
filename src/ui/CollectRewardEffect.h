#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// The ring that pulses on an event's progress widget when a reward is collected: a filled ring
// and an open one grow together, then the filled one fades while the open one grows further
// and fades. Parts "solidAperture" and "hollowAperture" (Images); both hidden at rest.
class CollectRewardEffect : public Component {
  public:
    Handle<Image> solidAperture;
    Handle<Image> hollowAperture;

    void startPulse();

  protected:
    void Start() override;

  private:
    void Bind();
};

}  // namespace tolvaro
