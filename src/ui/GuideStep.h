#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tolvaro {

// The tutorial's steps. Their names are part of the storage keys and of the server's list of
// finished steps, so a name never changes once released.
enum class GuideStep : int {
    Invalid = -1,
    IslandShop = 10,
    FirstBuilding = 11,
    AvatarAndName = 12,
    Star = 13,
    Swipe = 14,
    Spin = 15,
    SpinResultAttack = 16,
    Attack = 17,
    SpinResultShield = 18,
    Attack2 = 19,
    SpinResultRaid = 20,
    Raid = 21,
    RaidCoinKing = 22,
    SwipeToIsland = 23,
    NewbieEnd = 100,
    ChangeBet = 101,
    EquipEntry = 201,
    EquipMerge = 202,
    EquipCountdown = 203,
    EquipNew = 204,
    EquipCollectNew = 2041,
    EquipMerge5 = 205,
    EquipCountdown2 = 206,
    EquipCollectNew2 = 2061,
    EquipGoBack = 207,
    PetUnlockPop = 301,
    PetClickEntrance = 302,
    PetClickEgg = 303,
    PetClickFood = 304,
    PetShowTip = 305,
    PetClickExp = 306,
    PetShowLevelUp = 307,
    PetClickInfo = 308,
    QuickBuild = 401,
    CardForChestUnlock = 501,
    CardForChestEntrance = 502,
    VikingMission = 601,
    VikingReward = 602,
    VikingInfo = 603,
    VoyageStart = 701,
};

// Every step, `Invalid` included, in declaration order.
std::span<const GuideStep> AllGuideSteps();
// The step's name ("Spin"); empty for a value that is no step.
std::string_view GuideStepName(GuideStep step);
// The key a finished step is stored and reported under: "guide_" and the step's name.
std::string GuideKey(GuideStep step);

// Ids of the tutorial dialogs in the dialog table.
namespace GuideDialogId {
inline constexpr int Welcome = 1;
inline constexpr int Star = 2;
inline constexpr int Swipe = 4;
inline constexpr int Spin = 5;
inline constexpr int SpinResultAttack = 6;
inline constexpr int SpinResultShield = 7;
inline constexpr int SpinResultRaid = 8;
inline constexpr int RaidCoinKing = 9;
inline constexpr int SwipeToIsland = 11;
inline constexpr int EquipGetChest = 12;
inline constexpr int EquipEntry = 13;
inline constexpr int EquipMerge = 14;
inline constexpr int EquipCountdown = 15;
inline constexpr int EquipNew = 16;
inline constexpr int EquipMerge5 = 17;
inline constexpr int EquipGoBack = 18;
}  // namespace GuideDialogId

}  // namespace tolvaro
