#pragma once

#include "core/Singleton.h"
#include "engine/ScopedConnection.h"

namespace tolvaro {

class IEventParam;

// Fetches the next island in the background (a silent, whole-island task), so completing the
// current island does not wait for its download. Looks exactly one island ahead.
class IslandPreDownloadManager : public Singleton<IslandPreDownloadManager> {
  public:
    // Once the login reply is applied; later calls do nothing.
    void Init();
    void CheckAfterLogin();
    void CheckAfterEnterNextIsland(IEventParam* param);

    bool Inited() const { return _inited; }

  private:
    friend class Singleton<IslandPreDownloadManager>;
    IslandPreDownloadManager() = default;
    void CheckAndDownload();

    bool _inited = false;
    // Its event-bus listener: it ends with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
