#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "engine/ui/Widgets.h"
#include "events/ActivityEntranceBase.h"
#include "events/EndedEventQuery.h"
#include "net/NetManager.h"

namespace tolvaro {

// The generic HUD icon of an open event, from the event's own "EntranceIcon" template: a
// countdown ticking every second, the red dot until the first tap, and the watch over the
// event's end. When the time is up it asks the server once whether the event is over and
// hides when it is; of the exclusive types only the event the registry chooses shows.
class ActivityEntranceController : public ActivityEntranceBase {
  public:
    static constexpr std::string_view ClassName = "ActivityEntranceController";
    // An end query that ends without closing the event (time-out, error, still open) is asked
    // again after 1 s, 2 s, 4 s, ... this many times in a round; after kAskAgainSeconds a new
    // round starts, so an event the server did close never stays on "Finished".
    static constexpr int kEndQueries = EndedEventQuery::kQueries;
    static constexpr double kAskAgainSeconds = EndedEventQuery::kAskAgainSeconds;

    Handle<Node> timeNode;
    Handle<Text> timeLabel;
    bool needShowTime = true;
    TimerHandle timer;
    int32_t interval = 1;
    bool redDotFlag = false;
    int32_t _activityId = 0;
    int32_t _activityType = 0;
    int32_t _activationId = 0;

    // Opens the icon template at `path`; null for an empty path or a template not there.
    static ActivityEntranceController* createActivityIcon(const std::string& path);

    void setActivity(int32_t activityId);
    void refreshUI();
    void refreshTime();
    void refreshRedDot(bool flag);
    void refreshCurrentActivityType(bool join);
    // Opens the event unless the slot or the viking slot cannot be left now (asking stops
    // their auto-spin) or a building is being built.
    void onClick();
    void onItemToActivityChanged(IEventParam* param);
    void onQueryActivityInfo(const NetManager::S2CPtr& reply);
    void sendActivityEnd();

    // End queries of the round under way.
    int EndQueriesSent() const { return _endQuery.Sent(); }

  protected:
    void OnDestroy() override;

  private:
    EndedEventQuery _endQuery;
    ScopedConnection _itemChanged;
};

}  // namespace tolvaro
