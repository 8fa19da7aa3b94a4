#pragma once

namespace tolvaro {

// Registers the store's multi-tier pack and special-offer classes with the registry for
// their types.
void RegisterOfferMakers();

// Connects the store's offers to their callers: the multi-tier pack and special-offer events
// to the event registry, and the achievement and trigger pack icons to the HUD.
void InstallOfferWiring();

}  // namespace tolvaro
