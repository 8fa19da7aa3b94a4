#include "island/IslandServices.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

IslandServices& islandServices() {
    static IslandServices services;
    return services;
}

HookTable IslandServices::Hooks() const {
    return HookTable::Of("IslandServices", *this)
        .Add("showLackCoins", showLackCoins)
        .Add("islandManiaPercent", islandManiaPercent)
        .Add("showIslandFinish", showIslandFinish)
        .Add("showMap", showMap)
        .Add("showLevelUpBox", showLevelUpBox)
        .Add("presentCardPacks", presentCardPacks)
        .Add("showRandomBuildingWheel", showRandomBuildingWheel)
        .Add("showPetSkill", showPetSkill)
        .Add("battlePassExists", battlePassExists)
        .Add("battlePassShared", battlePassShared)
        .Add("shareLink", shareLink)
        .Add("equipBigIcon", equipBigIcon);
}

namespace island {
void PresentCardPacks(const std::vector<Reward>& cardPacks, const std::string& reason,
                      std::function<void()> then) {
    if (islandServices().presentCardPacks) {
        islandServices().presentCardPacks(cardPacks, std::move(then));
        return;
    }
    if (!cardPacks.empty()) {
        Log::Warning("IslandServices", "PresentCardPacks(): " + std::to_string(cardPacks.size()) +
                                           " card packs credited without their presentation");
        HProfileManager& profile = HProfileManager::Instance();
        for (const Reward& pack : cardPacks) {
            if (!pack.items)
                continue;
            for (const Item& item : *pack.items) {
                if (item.itemType == ItemType::Card)
                    profile.AddCard(item.itemId, static_cast<int32_t>(std::clamp<int64_t>(
                                                     item.itemCount, 0, INT32_MAX)));
                else
                    profile.addOneRewardItem(item, reason);
            }
        }
    }
    if (then)
        then();
}
}  // namespace island

}  // namespace tolvaro
