/*
 * Builds the content server's addresses from one process-wide origin string, which starts with the
 * build's host and can be replaced at run time. The builders read it on each call, so a change
 * reaches addresses built later, not strings already returned.
 */
#include "core/HttpConstants.h"

#include "core/ClientVersion.h"
#include "engine/Log.h"

#ifndef TOLVARO_CONTENT_HOST
#define TOLVARO_CONTENT_HOST "127.0.0.1"
#endif

namespace tolvaro {
namespace {

std::string& Origin() {
    static std::string origin = std::string("https://") + TOLVARO_CONTENT_HOST;
    return origin;
}

// A slash, a space or an '@' is refused, so an origin cannot bring a path along.
bool ValidHost(std::string_view host) {
    if (host.empty())
        return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
        if (!ok)
            return false;
    }
    return true;
}

bool IsLoopback(std::string_view hostAndPort) {
    const std::string_view host = hostAndPort.substr(0, hostAndPort.find(':'));
    return host == "127.0.0.1" || host == "localhost";
}

}  // namespace

std::string HttpConstants::ResServerUrlBase() {
    return Origin() + "/android/v" + std::to_string(kClientVersion) + "/";
}

std::string HttpConstants::ShareResUrlBase() {
    return Origin() + "/fb_share/";
}

bool HttpConstants::SetContentOrigin(std::string_view origin) {
    constexpr std::string_view https = "https://";
    constexpr std::string_view http = "http://";
    std::string_view host;
    if (origin.starts_with(https))
        host = origin.substr(https.size());
    else if (origin.starts_with(http) && IsLoopback(origin.substr(http.size())))
        host = origin.substr(http.size());
    if (!ValidHost(host)) {
        Log::Error("HttpConstants", "SetContentOrigin(): refused \"" + std::string(origin) +
                                        "\" (https, or http to the loopback address only)");
        return false;
    }
    // Stored without a trailing slash, since the builders append paths that begin with one.
    Origin() = std::string(origin);
    return true;
}

std::string HttpConstants::ContentOrigin() {
    return Origin();
}

void HttpConstants::ResetContentOrigin() {
    Origin() = std::string("https://") + TOLVARO_CONTENT_HOST;
}

}  // namespace tolvaro
