#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvaro {

// Links that reward popups get from the server. One is opened only when it is HTTPS to a host
// on the configured lists; query parameters the client adds are escaped, and parameters that
// name the player go only to the game's own hosts.
class RewardLinks {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    // The link's host when it is HTTPS to an allowed host; nullopt (logged) otherwise.
    static std::optional<std::string> AllowedHost(std::string_view url);
    static bool IsFirstParty(std::string_view host);
    // `value` escaped for a query ("uid=1&x" -> "uid%3D1%26x").
    static std::string Escape(std::string_view value);
    // The link with "&key=escaped value" appended for each parameter; nullopt when the link
    // may not be opened. `playerParams` are dropped for hosts that are not the game's own.
    static std::optional<std::string> Build(std::string_view url, const Params& playerParams);
    // Opens the built link in the browser; false when it was refused.
    static bool Open(std::string_view url, const Params& playerParams = {});
};

}  // namespace tolvaro
