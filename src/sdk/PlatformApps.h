#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

// Stand-in for the platform's application services: the installed packages, opening a link
// in the browser and the share sheet. Tests set what is installed.
class PlatformApps {
  public:
    static PlatformApps& Instance();

    // Records "PlatformApps"/"InstalledPackages".
    std::vector<std::string> InstalledPackages();
    void SetInstalledPackages(std::vector<std::string> packages) {
        _installed = std::move(packages);
    }

    // Records "PlatformApps"/"OpenURL" with the link.
    void OpenURL(std::string_view url);
    // The native share sheet with a text; records "PlatformApps"/"ShareText".
    void ShareText(std::string_view text);

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    std::vector<std::string> _installed;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
