/*
 * Maps tutorial steps to their names and to the keys built from them. One constant table holds the
 * pairs; the list of steps is derived from it at compile time, and names are found by scanning it,
 * so a new step needs an enum value and a row here.
 */
#include "ui/GuideStep.h"

#include <array>
#include <utility>

namespace tolvaro {
namespace {

// The size is written out and must grow with the rows. Too many rows do not compile, but too few
// are filled up with value 0 and an empty name, which AllGuideSteps would then return as a step.
constexpr std::array<std::pair<GuideStep, std::string_view>, 41> kSteps{{
    {GuideStep::Invalid, "Invalid"},
    {GuideStep::IslandShop, "IslandShop"},
    {GuideStep::FirstBuilding, "FirstBuilding"},
    {GuideStep::AvatarAndName, "AvatarAndName"},
    {GuideStep::Star, "Star"},
    {GuideStep::Swipe, "Swipe"},
    {GuideStep::Spin, "Spin"},
    {GuideStep::SpinResultAttack, "SpinResultAttack"},
    {GuideStep::Attack, "Attack"},
    {GuideStep::SpinResultShield, "SpinResultShield"},
    {GuideStep::Attack2, "Attack2"},
    {GuideStep::SpinResultRaid, "SpinResultRaid"},
    {GuideStep::Raid, "Raid"},
    {GuideStep::RaidCoinKing, "RaidCoinKing"},
    {GuideStep::SwipeToIsland, "SwipeToIsland"},
    {GuideStep::NewbieEnd, "NewbieEnd"},
    {GuideStep::ChangeBet, "ChangeBet"},
    {GuideStep::EquipEntry, "EquipEntry"},
    {GuideStep::EquipMerge, "EquipMerge"},
    {GuideStep::EquipCountdown, "EquipCountdown"},
    {GuideStep::EquipNew, "EquipNew"},
    {GuideStep::EquipCollectNew, "EquipCollectNew"},
    {GuideStep::EquipMerge5, "EquipMerge5"},
    {GuideStep::EquipCountdown2, "EquipCountdown2"},
    {GuideStep::EquipCollectNew2, "EquipCollectNew2"},
    {GuideStep::EquipGoBack, "EquipGoBack"},
    {GuideStep::PetUnlockPop, "PetUnlockPop"},
    {GuideStep::PetClickEntrance, "PetClickEntrance"},
    {GuideStep::PetClickEgg, "PetClickEgg"},
    {GuideStep::PetClickFood, "PetClickFood"},
    {GuideStep::PetShowTip, "PetShowTip"},
    {GuideStep::PetClickExp, "PetClickExp"},
    {GuideStep::PetShowLevelUp, "PetShowLevelUp"},
    {GuideStep::PetClickInfo, "PetClickInfo"},
    {GuideStep::QuickBuild, "QuickBuild"},
    {GuideStep::CardForChestUnlock, "CardForChestUnlock"},
    {GuideStep::CardForChestEntrance, "CardForChestEntrance"},
    {GuideStep::VikingMission, "VikingMission"},
    {GuideStep::VikingReward, "VikingReward"},
    {GuideStep::VikingInfo, "VikingInfo"},
    {GuideStep::VoyageStart, "VoyageStart"},
}};

constexpr std::array<GuideStep, kSteps.size()> kValues = [] {
    std::array<GuideStep, kSteps.size()> values{};
    for (size_t i = 0; i < kSteps.size(); ++i)
        values[i] = kSteps[i].first;
    return values;
}();

}  // namespace

std::span<const GuideStep> AllGuideSteps() {
    // The span points at a constant array with static lifetime, so callers may keep it.
    return kValues;
}

std::string_view GuideStepName(GuideStep step) {
    for (const auto& [value, name] : kSteps) {
        if (value == step)
            return name;
    }
    return {};
}

std::string GuideKey(GuideStep step) {
    // Spin gives "guide_Spin"; a value outside the table gives just "guide_".
    return "guide_" + std::string(GuideStepName(step));
}

}  // namespace tolvaro
