#pragma once

#include <array>
#include <string_view>

#include "core/ClientVersion.h"

namespace tolvaro {

// Application-wide fixed values.
struct Config {
    // The resource version: names the content server's version folder, the packaged-resource
    // copy marker and the development package folder.
    static constexpr int AppVersion = kClientVersion;
    static constexpr bool IsDebug = false;
    static constexpr std::string_view displayName = "Tolvaro";
    static constexpr std::string_view packageName = "com.quillory.velmorastin";
    static constexpr std::string_view privacyUrl = "https://tolvaro.invalid/privacy";
    static constexpr std::string_view inviteUrl = "https://tolvaro.invalid/invite";
    static constexpr std::string_view appstoreUrl = "https://tolvaro.invalid/store/ios";
    static constexpr std::string_view googleplayUrl = "https://tolvaro.invalid/store/android";
    static constexpr std::string_view fbHomePageUrl = "https://tolvaro.invalid/fanpage";
    static constexpr std::string_view fbHomePageId = "0";
    static constexpr std::string_view fbGroupUrl = "https://tolvaro.invalid/group";
    static constexpr std::string_view firebaseDomain = "tolvaro.invalid";
    // Hosts (and their subdomains) of links the server may hand the client to open: the
    // game's own, which may be told who the player is, and the app stores, which may not.
    static constexpr std::array<std::string_view, 1> firstPartyLinkHosts{"tolvaro.invalid"};
    static constexpr std::array<std::string_view, 2> storeLinkHosts{"play.google.com",
                                                                    "apps.apple.com"};
};

struct Constants {
    static constexpr std::string_view GAME_SCENE_NAME = "GameScene";
    static constexpr int BUILDING_NUM = 5;
    static constexpr float DesignWidth = 640;
    static constexpr float DesignHeight = 1136;
    static constexpr float MaxWidth = 852;
    static constexpr float MaxHeight = 1386;
    static constexpr int RECOVER_SPINS_INTERVAL = 3600;
    static constexpr int NAME_MAX_LENGTH = 12;
    static constexpr std::string_view COMMING_SOON_ISLAND_NAME = "coming_soon";
    static constexpr float PadScale = 0.77f;
};

}  // namespace tolvaro
