#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

// Screen class name (without namespace) -> template path inside the UI bundles; the path's last
// segment is the template's name. Screens whose template comes from an event's configuration
// add their row with setUIPath just before they open.
class UIPathHelper {
  public:
    static std::optional<std::string> GetUIPath(std::string_view uiCtrlName);
    static void setUIPath(std::string_view uiCtrlName, std::string_view path);
    static size_t Count();
};

}  // namespace tolvaro
