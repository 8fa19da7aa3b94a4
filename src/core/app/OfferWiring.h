#pragma once

namespace tolvaro {

// Connects the store's offers to their callers: the multi-tier pack and special-offer events
// to the event registry, the first-purchase offer, the special offers, the achievement pack
// and the trigger pack to the check queues, and the achievement and trigger pack icons to the
// HUD.
void InstallOfferWiring();

}  // namespace tolvaro
