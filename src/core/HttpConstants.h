#pragma once

#include <string>
#include <string_view>

namespace tolvaro {

// Addresses of the content server. The host is a build setting (TOLVARO_CONTENT_HOST); the
// scheme is HTTPS. The local test server speaks plain HTTP, so a loopback origin may be set
// with "http://"; any other origin must be "https://".
class HttpConstants {
  public:
    // "https://" + host + "/android/v50/": resources, version files and card images.
    static std::string ResServerUrlBase();
    // "https://" + host + "/fb_share/": images for shared posts.
    static std::string ShareResUrlBase();

    // Scheme and host (with an optional port), no path: "https://cdn.example" or
    // "http://127.0.0.1:8123". Refused (logged, false) when malformed or plain HTTP to a host
    // other than the loopback address.
    static bool SetContentOrigin(std::string_view origin);
    static std::string ContentOrigin();
    // Back to the built-in host.
    static void ResetContentOrigin();
};

}  // namespace tolvaro
