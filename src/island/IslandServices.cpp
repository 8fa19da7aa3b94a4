#include "island/IslandServices.h"

namespace tolvaro {

IslandServices& islandServices() {
    static IslandServices services;
    return services;
}

HookTable IslandServices::Hooks() const {
    return HookTable::Of("IslandServices", *this)
        .Add("showLackCoins", showLackCoins)
        .Add("islandManiaPercent", islandManiaPercent)
        .Add("forbidInteract", forbidInteract)
        .Add("playSound", playSound)
        .Add("showIslandFinish", showIslandFinish)
        .Add("showMap", showMap)
        .Add("showLevelUpBox", showLevelUpBox)
        .Add("presentReward", presentReward)
        .Add("presentCardPacks", presentCardPacks)
        .Add("showRandomBuildingWheel", showRandomBuildingWheel)
        .Add("showPetSkill", showPetSkill)
        .Add("showResult", showResult)
        .Add("logEvent", logEvent);
}

namespace island {
void ForbidInteract(bool forbid) {
    if (islandServices().forbidInteract)
        islandServices().forbidInteract(forbid);
}
void PlaySound(const std::string& name) {
    if (islandServices().playSound)
        islandServices().playSound(name);
}
void LogEvent(const std::string& name,
              const std::vector<std::pair<std::string, std::string>>& fields) {
    if (islandServices().logEvent)
        islandServices().logEvent(name, fields);
}
}  // namespace island

}  // namespace tolvaro
