#pragma once

#include <cstdint>

#include "pets/PetInfo.h"

namespace tolvaro {

// The pet records of the player's profile as the pet displays read and write them.
PetInfo PetRecord(int32_t petId);
void StorePetRecord(const PetInfo& info);
int32_t PetInBattle();
// The server's clock once logged in, else the device's.
int64_t PetServerNowMs();
// Fed until `activeExpireTime`; hungry once the server's clock has passed it.
bool IsPetHungry(const PetInfo& info);

}  // namespace tolvaro
