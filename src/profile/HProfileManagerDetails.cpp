/*
 * Reads and edits the player's profile that the manager holds: pets, avatar and name, push token,
 * island and bag. Most of the setters first test that a profile is present and quietly do nothing
 * without one, so a call before the profile exists is lost rather than kept for later. The edits
 * change the profile in memory only.
 */
#include <algorithm>

#include "profile/HProfileManager.h"

// The player's own details and holdings beyond the currencies: how the profile is read, and the
// plain changes the features above ask for.

namespace tolvaro {

// Without a profile this hands out one shared, default-built profile, so callers can read fields
// without a null test.
const HProfile& HProfileManager::Profile() const {
    static const HProfile kNone;
    return _profile ? *_profile : kNone;
}

HProfileManager::TestState HProfileManager::ForTests() {
    return {_profile, SHIELD_CAPACITY, RECOVER_SPINS_EACH_TIME, betIndex, spinThreshold};
}

// Needs a loaded profile: unlike the setters below, it does not test for one. Pets are merged by
// id and those not named stay; an absent optional leaves its old value.
void HProfileManager::ApplyPets(const ProfileChanges& changes) {
    for (const PetInfo& pet : changes.pets)
        _profile->pets[pet.id] = pet;
    if (changes.petExp)
        _profile->petExp = *changes.petExp;
    if (changes.petFoodComm)
        _profile->petFoodComm = *changes.petFoodComm;
    if (changes.freeFeedCD)
        _profile->freeFeedCD = *changes.freeFeedCD;
    if (changes.petInBattle)
        _profile->petInBattle = *changes.petInBattle;
}

void HProfileManager::SetAvatarAndName(int32_t avatarId, const std::string& name) {
    if (!_profile)
        return;
    _profile->avatarId = avatarId;
    _profile->name = name;
}

void HProfileManager::SetPushToken(const std::string& token) {
    if (_profile)
        _profile->fcmToken = token;
}

void HProfileManager::MarkRatedUs() {
    if (_profile)
        _profile->likeUs = 1;
}

void HProfileManager::UpdateDailyWheel(int64_t runCDTime, int32_t buyCountDay,
                                       int64_t lastBuyTime) {
    if (_profile)
        _profile->updateDailyWheel(runCDTime, buyCountDay, lastBuyTime);
}

void HProfileManager::UpdateIsland(const std::optional<Island>& island) {
    if (_profile)
        _profile->UpdateIsland(island);
}

void HProfileManager::StartIsland(int32_t id, const std::optional<std::string>& name) {
    if (!_profile || !_profile->island)
        return;
    Island& island = *_profile->island;
    // Reset goes first, so that the id and name written after it stand.
    island.Reset();
    island.id = id;
    if (name)
        island.name = *name;
}

void HProfileManager::SetIslandBuilding(int32_t buildingType, int32_t level) {
    if (_profile && _profile->island)
        _profile->island->SetBuildingValue(buildingType, level);
}

void HProfileManager::AddBagItem(const Item& item) {
    if (!_profile)
        return;
    // The bag is optional and is created by the first item; equal items are kept as separate
    // entries.
    if (!_profile->bagItem)
        _profile->bagItem.emplace();
    _profile->bagItem->push_back(item);
}

void HProfileManager::RemoveBagItem(ItemType type, int64_t guid) {
    if (!_profile || !_profile->bagItem)
        return;
    auto& bag = *_profile->bagItem;
    auto it = std::find_if(bag.begin(), bag.end(), [type, guid](const Item& item) {
        return item.itemType == type && item.guid == guid;
    });
    // Only the first match goes, and erasing end() would be undefined.
    if (it != bag.end())
        bag.erase(it);
}

}  // namespace tolvaro
