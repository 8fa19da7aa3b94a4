#pragma once

namespace tolvaro {

// Connects the profile's grants of eggs, experience food and common food to the pet service,
// which sits above the profile.
void InstallPetWiring();

}  // namespace tolvaro
