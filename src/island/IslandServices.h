#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceHooks.h"
#include "profile/Item.h"
#include "profile/Reward.h"

namespace tolvaro {

// What the islands ask of services other parts of the client provide: the check queues, the
// tutorial, effects and sound, popups of the completion sequence, live events and analytics.
// The game installs them; each unset one is skipped or answers as noted, so the islands play
// on their own in tests and before those services exist.
struct IslandServices {
    // The lack-of-coins tip: price, source ("build" or "fix_building"), building type, level.
    std::function<void(int64_t price, const std::string& source, int32_t type, int32_t level)>
        showLackCoins;
    // Island-mania discount in percent for a building type. Unset: 0.
    std::function<int(int32_t buildingType)> islandManiaPercent;
    std::function<void(bool forbid)> forbidInteract;
    std::function<void(const std::string& name)> playSound;

    // Completion popups, each given the step to run when it ends. Unset: the step runs at once.
    std::function<void(int32_t islandId, std::function<void()> onClose)> showIslandFinish;
    std::function<void(std::function<void()> onShown, std::function<void()> onClosed)> showMap;
    std::function<void(const Reward& reward, std::function<void()> onOpened)> showLevelUpBox;
    // Presents won items with a reason and then calls `then`. Unset: credits the coins, spins
    // and gems through the profile manager at once.
    std::function<void(const std::vector<Item>& items, const std::string& reason,
                       std::function<void()> then)>
        presentReward;
    std::function<void(const std::vector<Reward>& cardPacks, std::function<void()> then)>
        presentCardPacks;

    // The random-building wheel for a bag item; reports the building type, its new building
    // value and the stars won. Unset: the wheel never reports.
    std::function<void(int64_t guid,
                       std::function<void(int32_t type, int32_t value, int32_t stars)> onOutcome)>
        showRandomBuildingWheel;

    // Pet skill popup after an attack or a raid: pet id, coins, then. Unset: `then` at once.
    std::function<void(int32_t petId, int64_t coins, std::function<void()> then)> showPetSkill;
    // The attack or raid result card; `onOk` leaves the scene. Unset: `onOk` on the next frame.
    struct Result {
        bool isAttack = true;
        bool succeeded = true;
        int64_t coins = 0;  // per bet unit
        int64_t extraCoins = 0;
        int64_t boomCoins = 0;
        int32_t bet = 1;
        std::string targetName;
    };
    std::function<void(const Result& result, std::function<void()> onOk)> showResult;

    // Analytics: one named event with text fields.
    std::function<void(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& fields)>
        logEvent;
    // Every hook by name, with whether it is set.
    HookTable Hooks() const;
};

IslandServices& islandServices();

namespace island {
void ForbidInteract(bool forbid);
void PlaySound(const std::string& name);
void LogEvent(const std::string& name,
              const std::vector<std::pair<std::string, std::string>>& fields = {});
}  // namespace island

}  // namespace tolvaro
