#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// A tappable object on the island: a building's attack button or a raid spot. A touch
// released over its collider, with no UI element under the finger, raises OnClickEvent with
// its Index (the building type of an attack button, the spot of a raid).
class IslandTargetButton : public Component, public TemplateComponent {
  public:
    int32_t Index = 0;
    UIEvent<int32_t> OnClickEvent;

    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void Update() override;
};

}  // namespace tolvaro
