/*
 * Reads and writes pet records straight in the live profile, and judges hunger by the server's
 * clock. PetRecord hands out a copy, so a change to it reaches the profile just through
 * StorePetRecord.
 */
#include "pets/PetRecords.h"

#include "engine/Time.h"
#include "net/LoginManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

PetInfo PetRecord(int32_t petId) {
    if (HProfileManager::HasInstance())
        if (const auto& profile = HProfileManager::Instance().profile)
            if (auto it = profile->pets.find(petId); it != profile->pets.end())
                return it->second;
    PetInfo placeholder;
    placeholder.id = petId;
    placeholder.isEgg = true;
    placeholder.status = -1;
    return placeholder;
}

void StorePetRecord(const PetInfo& info) {
    // Adds the record or replaces the one with the same id; without a profile it is dropped
    // silently.
    if (HProfileManager::HasInstance())
        if (auto& profile = HProfileManager::Instance().profile)
            profile->pets[info.id] = info;
}

int32_t PetInBattle() {
    if (HProfileManager::HasInstance())
        if (const auto& profile = HProfileManager::Instance().profile)
            return profile->petInBattle;
    return 0;
}

int64_t PetServerNowMs() {
    if (LoginManager::HasInstance() && LoginManager::Instance().HasLoginOnce())
        return LoginManager::Instance().getServerTime();
    return Time::nowMs();
}

bool IsPetHungry(const PetInfo& info) {
    // With an expiry of 1000 the pet is still fed at 1000 and hungry from 1001.
    return info.activeExpireTime < PetServerNowMs();
}

}  // namespace tolvaro
