#pragma once

#include <cstdint>

#include "engine/Node.h"

namespace tolvaro {

// A live event as the HUD and the reward presentation see it: its id and type, whether it
// runs for this player, and the icons it makes. Each event kind derives from it.
class ActivityBase {
  public:
    virtual ~ActivityBase() = default;

    int32_t activityId = 0;
    int32_t activityType = 0;

    // Icons are made under `parent`; null when the event has none to show.
    virtual Node* createEntrance(Node& parent) = 0;
    virtual Node* createDefaultEntrance(Node& parent) = 0;
    // Its node's name contains "ActivityLoadingEntranceController".
    virtual Node* createLoadingEntrance(Node& parent) = 0;

    virtual bool isOpen() const = 0;
    virtual bool isLoading() const = 0;
    virtual bool inRight() const = 0;
    virtual bool isMeetVersion() const = 0;
    virtual bool isResExist() const = 0;
    virtual bool reachIsland() const = 0;
};

}  // namespace tolvaro
