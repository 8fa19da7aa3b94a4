#pragma once

#include <cstdint>
#include <string>

#include "core/IEventParam.h"
#include "engine/Object.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// What the screens below the store (the live events' and the album's) ask of it on the event
// bus; the store listens from every login until the restart.

// "OpenStoreCardChests": the store popup scrolled to its card chests, opened once the catalogue
// is in; `replaced`, when given, is the popup it takes the place of, closed once it shows.
struct OpenStoreCardChestsParam : IEventParam {
    Handle<UIPopupBase> replaced;
};

// "CoinOfferAsked": the player's `coins` fall short of a purchase ordered from `orderScene`;
// the store's coin offer for it shows, when it has one.
struct CoinOfferParam : IEventParam {
    int64_t coins = 0;
    std::string orderScene;
};

}  // namespace tolvaro
