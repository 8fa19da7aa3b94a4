#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// A picture of one building level on an island template. `ImageUrlSuffix` names the cached
// picture that replaces the template's ("/<island>/<island>_texture/<file>.png" under the
// cache's "Island" folder); `damaged` marks the damaged part of the level.
class BuildingLevelProperty : public Component, public TemplateComponent {
  public:
    std::string ImageUrlSuffix;
    bool DownloadTexture = true;
    bool damaged = false;

    void ReadTemplate(const boost::json::object& fields) override;
};

}  // namespace tolvaro
