/*
 * Fills three profile hooks with lambdas that pass their arguments unchanged to the pet manager,
 * which is fetched at call time and not while installing.
 */
#include "app/PetWiring.h"

#include "pets/PetManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void InstallPetWiring() {
    HProfileManager::Services& profile = HProfileManager::services();
    profile.addPetFromItem = [](const Item& item) { PetManager::Instance().addPetFromItem(item); };
    profile.addPetExp = [](int32_t expAdd, const std::string& reason) {
        PetManager::Instance().addPetExp(expAdd, reason);
    };
    profile.addPetFoodComm = [](int32_t foodAdd, const std::string& reason) {
        PetManager::Instance().addPetFoodComm(foodAdd, reason);
    };
}

}  // namespace tolvaro
