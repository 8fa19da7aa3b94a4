#pragma once

#include <string>

namespace tolvaro {

// Whether the device has a network, as the login scene asks before connecting.
class NetworkUtil {
  public:
    static bool IsNetworkConnected();
    // "noInternet", "cellular", "wifi" or "unknow".
    static std::string getNetWorkType();
};

}  // namespace tolvaro
