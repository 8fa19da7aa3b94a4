#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

class ActivityManager;

// The registry's requests to the server: the join of the events that are ready (with the held
// event items), the query of the events about to open and the query of one event's record.
// Each reply is handed to the registry that owns this, and the offers a future-event reply
// names go out as OnActivityProducts for the store; a request already under way for the same
// events is not sent twice. Main thread only.
class ActivityRequests {
  public:
    // Pauses of the bounded retries: a join that timed out is sent again after 5 s, 10 s,
    // 15 s, ... at most kJoinRetries times; the future-event and one-event queries after 1 s,
    // 2 s, 3 s, ... at most kQueryRetries times.
    static constexpr double kJoinRetrySeconds = 5;
    static constexpr int kJoinRetries = 5;
    static constexpr double kQueryRetrySeconds = 1;
    static constexpr int kQueryRetries = 5;

    explicit ActivityRequests(ActivityManager& registry);

    // Joins every ready event (reached, version met, not joined, bundles there). Held event
    // items go with it by guid; a join that failed with items is tried with them again.
    void join(std::optional<std::vector<Item>> items);
    void requestFuture();
    void refreshById(int32_t activityId);
    // The latest join is under way or may still be answered.
    bool joinPending() const { return _joins.Busy(_latestJoin); }

  private:
    struct JoinRequest {
        std::vector<int32_t> ids;
        std::optional<std::vector<Item>> items;
    };

    std::vector<int32_t> ReadyIds() const;
    void OnJoinEnd(const JoinRequest& request, const StateRequest::Result& result);
    // A join's answer, in time or after its time-out.
    void OnJoinReply(const JoinRequest& request, const NetManager::S2CPtr& reply);
    void OnFutureReply(const StateRequest::Result& result);
    void OnQueryReply(int32_t activityId, const StateRequest::Result& result);

    ActivityManager& _registry;
    // Held event items of a join that did not succeed; the next join carries them again.
    std::optional<std::vector<Item>> _unjoinedItems;
    // Joins by the events they join; the queries by island and by event.
    StateRequest _joins;
    std::string _latestJoin;
    StateRequest _futureQueries;
    StateRequest _eventQueries;
};

}  // namespace tolvaro
