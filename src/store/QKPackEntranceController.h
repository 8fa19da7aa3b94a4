#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/IEventParam.h"
#include "engine/ScopedConnection.h"
#include "net/NetManager.h"
#include "store/PackEntranceBase.h"

namespace tolvaro {

class NetRequestProcessor;

// The HUD icon of a special offer, from the event's "PackEntrance" template: its countdown,
// shown while the offer is open, and a tap that opens the offer's popup. When the time is up it
// asks the server for the event's record: a record updates the event, an answer without one
// means the event is over and closes its record, and an error reply ends the asking. A query
// that gets no answer is asked again after 1 s, 2 s, 4 s, ... kEndQueries times, and after
// kAskAgainSeconds the round starts again, so an ended offer never stays on "Finished". It
// hides once a purchase sells the current product out.
class QKPackEntranceController : public PackEntranceBase {
  public:
    static constexpr std::string_view ClassName = "QKPackEntranceController";
    static constexpr int kEndQueries = 5;
    static constexpr double kQueryTimeout = 10;
    static constexpr double kAskAgainSeconds = 60;

    bool netFlag = false;
    int32_t activityId = 0;

    // The icon from the template at `path`; null for an empty path or a template not there.
    static QKPackEntranceController* createPackIcon(const std::string& path);

    void Open(const Args& args) override;
    void setActivity(int32_t id);
    void refreshTime() override;
    void onClick() override;
    void onQueryActivityInfo(const NetManager::S2CPtr& reply);
    void OnTimeout(const std::string& s2cName);
    // Queries of the round under way.
    int EndQueriesSent() const { return _queries; }

  protected:
    void OnDestroy() override;

  private:
    void onPurchase(IEventParam* param);
    void onFinishGuide(IEventParam*) { refreshUI(); }
    void QueryUnanswered();

    std::unique_ptr<NetRequestProcessor> processor;
    ScopedConnections _connections;
    int _queries = 0;
    double _nextQueryAt = 0;
};

}  // namespace tolvaro
