#pragma once

namespace tolvaro::player {

// Lists the local server's coin products, offers and pet experience packs on the platform
// store's stand-in, priced in the player's currency, so the session's purchases find them.
void ListStoreProducts();

}  // namespace tolvaro::player
