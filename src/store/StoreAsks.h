#pragma once

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

// Takes what the screens below the store ask of it on the event bus (events/StoreAskParams.h):
// the popup on its card chests and the coin offer. The store owns it, so it listens while the
// store lives, from the login to the restart.
class StoreAsks {
  public:
    StoreAsks();

  private:
    static void OnOpenCardChests(IEventParam* param);
    static void OnCoinOffer(IEventParam* param);

    ScopedConnections _connections;
};

}  // namespace tolvaro
