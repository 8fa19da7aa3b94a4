/*
 * Records requests to the platform's applications; links and texts go no further than the call
 * log.
 */
#include "sdk/PlatformApps.h"

namespace tolvaro::sdk {

PlatformApps& PlatformApps::Instance() {
    static PlatformApps instance;
    return instance;
}

// Returns a copy, so a caller's list stays as it was after SetInstalledPackages or Reset.
std::vector<std::string> PlatformApps::InstalledPackages() {
    _calls.Record("PlatformApps", "InstalledPackages");
    return _installed;
}

void PlatformApps::OpenURL(std::string_view url) {
    _calls.Record("PlatformApps", "OpenURL", {{"url", url}});
}

void PlatformApps::ShareText(std::string_view text) {
    _calls.Record("PlatformApps", "ShareText", {{"text", text}});
}

void PlatformApps::Reset() {
    _installed.clear();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
