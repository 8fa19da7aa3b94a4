#pragma once

#include <cstdint>
#include <functional>

#include "model/Item.h"

namespace tolvaro {

// The store's steps of the check queues. Each calls `next` exactly once, when its popup closes
// or at once when it has nothing to show, unless it says otherwise.

// The first-purchase offer while the catalogue has one for the player: true when it opened
// (`next` runs on its close), false when there was nothing to show (`next` is not called).
bool CheckFirstPurchaseOffer(std::function<void()> next);
// The open special offers one after another, each shown once in this walk.
void CheckSpecialOffers(std::function<void()> next);
// The achievement pack when it is available on the player's island, with its icon on the HUD.
void CheckAchievementPack(std::function<void()> next);
// The lack-of-spins step: the trigger pack's window opens (or goes on) and its popup shows,
// with its icon on the HUD; a bundle still to come is fetched first.
void CheckTriggerPack(std::function<void()> next);
// The discount product of `type` for `need` in a replenish popup.
void CheckDiscountProduct(ItemType type, int64_t need, std::function<void()> next);

}  // namespace tolvaro
