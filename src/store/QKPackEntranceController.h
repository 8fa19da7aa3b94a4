#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "events/EndedEventQuery.h"
#include "net/NetManager.h"
#include "store/PackEntranceBase.h"

namespace tolvaro {

// The HUD icon of a special offer, from the event's "PackEntrance" template: its countdown,
// shown while the offer is open, and a tap that opens the offer's popup. When the time is up it
// asks the server for the event's record (EndedEventQuery): a record updates the event, an
// answer without one means the event is over and closes its record, and an error reply ends the
// asking. A record that leaves the offer open with its time up, like a query that gets no
// answer, is asked again in the query's bounded rounds. It hides once a purchase sells the
// current product out.
class QKPackEntranceController : public PackEntranceBase {
  public:
    static constexpr std::string_view ClassName = "QKPackEntranceController";
    static constexpr int kEndQueries = EndedEventQuery::kQueries;
    static constexpr double kAskAgainSeconds = EndedEventQuery::kAskAgainSeconds;

    int32_t activityId = 0;

    // The icon from the template at `path`; null for an empty path or a template not there.
    static QKPackEntranceController* createPackIcon(const std::string& path);

    void Open(const Args& args) override;
    void setActivity(int32_t id);
    void refreshTime() override;
    void onClick() override;
    void onQueryActivityInfo(const NetManager::S2CPtr& reply);
    // Queries of the round under way.
    int EndQueriesSent() const { return _endQuery.Sent(); }

  protected:
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);
    void onFinishGuide(IEventParam*) { refreshUI(); }

    EndedEventQuery _endQuery;
    ScopedConnections _connections;
};

}  // namespace tolvaro
