/*
 * Decides whether a link may be opened and which player parameters go with it. Open calls Build,
 * Build calls AllowedHost, and a nullopt from the check travels back up as false without anything
 * being opened. Two configured lists matter: hosts on either may be opened, but only first-party
 * hosts receive the parameters.
 */
#include "rewards/RewardLinks.h"

#include <curl/curl.h>

#include <memory>

#include "data/Config.h"
#include "engine/Log.h"
#include "sdk/PlatformApps.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "RewardLinks";

bool OnList(std::string_view host, const auto& list) {
    for (std::string_view allowed : list) {
        if (host == allowed)
            return true;
        // Subdomains count only at a dot: for "example.com", "shop.example.com" has '.' at index
        // 16 - 11 - 1 = 4 and matches, while "myexample.com" has 'y' at index 1 and does not.
        if (host.size() > allowed.size() + 1 && host.ends_with(allowed) &&
            host[host.size() - allowed.size() - 1] == '.')
            return true;
    }
    return false;
}

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    // curl allocated the text, so it is copied before curl_free releases it.
    std::string value(text);
    curl_free(text);
    return value;
}

}  // namespace

std::optional<std::string> RewardLinks::AllowedHost(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    const std::string text(url);
    // With flags 0 curl guesses no scheme, so "example.com/a" fails here.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        Log::Error(kTag, "AllowedHost(): the server's link is no URL; it is not opened");
        return std::nullopt;
    }
    const auto scheme = Part(parsed.get(), CURLUPART_SCHEME);
    const auto host = Part(parsed.get(), CURLUPART_HOST);
    const bool credentials = Part(parsed.get(), CURLUPART_USER).has_value();
    // An absent scheme compares unequal to "https", and a user name in the URL is refused even for
    // a listed host.
    if (scheme != "https" || !host || credentials ||
        !(IsFirstParty(*host) || OnList(*host, Config::storeLinkHosts))) {
        Log::Error(kTag, "AllowedHost(): the server's link to " + host.value_or("no host") +
                             " is not an allowed HTTPS link; it is not opened");
        return std::nullopt;
    }
    return host;
}

bool RewardLinks::IsFirstParty(std::string_view host) {
    return OnList(host, Config::firstPartyLinkHosts);
}

std::string RewardLinks::Escape(std::string_view value) {
    char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (!escaped)
        return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::optional<std::string> RewardLinks::Build(std::string_view url, const Params& playerParams) {
    const auto host = AllowedHost(url);
    if (!host)
        return std::nullopt;
    std::string link(url);
    if (!IsFirstParty(*host)) {
        if (!playerParams.empty())
            Log::Warning(kTag,
                         "Build(): " + *host + " is not the game's; the player's ids stay out");
        return link;
    }
    // Only values are escaped, so keys must be URL-ready; uid with value "1&x" adds "&uid=1%26x".
    for (const auto& [key, value] : playerParams)
        link += "&" + key + "=" + Escape(value);
    return link;
}

bool RewardLinks::Open(std::string_view url, const Params& playerParams) {
    const auto link = Build(url, playerParams);
    if (!link)
        return false;
    sdk::PlatformApps::Instance().OpenURL(*link);
    return true;
}

}  // namespace tolvaro
