#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "model/Item.h"

namespace tolvaro {

// What the content downloads ask of the game above the data layer: how far the player is,
// which bundles the live events want, and the notice through which the player answers a
// download that keeps failing. The data layer cannot call those services; the client's
// composition fills these. Unset, a hook answers as noted.
struct DownloadServices {
    // The player as far as it decides what is fetched.
    struct Player {
        int32_t islandId = 0;
        std::string islandName;  // empty while the profile has no island
        int32_t spinCount = 0;
        bool reachedMaxIsland = false;
    };
    // A bundle of a download group of the manifest.
    struct Bundle {
        std::string group;
        std::string path;
    };

    // The player; nullopt before the profile is there (and unset).
    // Climbs: the profile is above data/.
    std::function<std::optional<Player>()> player;
    // One list for each live event the player has reached and whose client version is met:
    // the event's own bundle and its box and item-to-event rewards' bundles (an empty path
    // where it names none). None before the registry is there (and unset).
    // Climbs: the events' registry is events/'.
    std::function<std::vector<std::vector<Bundle>>()> openEventBundles;
    // The items of the reward for downloading everything (boxes, item-to-event items); none
    // when there is no such reward (and unset).
    // Climbs: the reward is an event's, in events/.
    std::function<std::vector<Item>()> downloadRewardItems;
    // The bundle of the item-to-event item `itemId`, named after its event's banner; empty
    // when no event names it (and unset).
    // Climbs: the events' registry is events/'.
    std::function<std::string(int32_t itemId)> itemToActivityBundle;
    // The notice of a download that keeps failing: `text`, its confirm button after
    // `countdownSeconds`, `onConfirm` once when it is confirmed. Gives the way to close it, or
    // null when no notice opened (and unset).
    // Climbs: the notice is a ui/ screen.
    std::function<std::function<void()>(const std::string& text, std::function<void()> onConfirm,
                                        int countdownSeconds)>
        retryNotice;

    // The player the hook reports; nullopt while it is unset.
    std::optional<Player> CurrentPlayer() const { return player ? player() : std::nullopt; }

    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

DownloadServices& downloadServices();

}  // namespace tolvaro
