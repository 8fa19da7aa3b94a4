#pragma once

#include <boost/json/fwd.hpp>
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/Widgets.h"
#include "engine/ui/WorldTapTarget.h"

namespace tolvaro {

// A tappable object on the island: a building's attack button or a raid spot. A tap on it
// raises OnClickEvent with its Index (the building type of an attack button, the spot of a
// raid).
class IslandTargetButton : public WorldTapTarget, public TemplateComponent {
  public:
    int32_t Index = 0;
    UIEvent<int32_t> OnClickEvent;

    void ReadTemplate(const boost::json::object& fields) override;

  protected:
    void OnWorldTap() override { OnClickEvent.Invoke(Index); }
};

}  // namespace tolvaro
