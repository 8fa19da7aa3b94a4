#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "net/NetManager.h"

namespace tolvaro {

class NetRequestProcessor;

// What an event's HUD icon asks the server once the event's time is up: the event's record
// ("QKC2SQueryActivityInfo"), which says whether it is over. One query is out at a time. One
// that settles nothing (no answer in kTimeout, an error, the event still open) is asked again
// after 1, 2, 4, ... `interval`s, kQueries times in a round; kAskAgainSeconds after a round a
// new one starts, so an icon never stays on "Finished" for an event the server did close, and
// a server that never answers costs a round a minute.
class EndedEventQuery {
  public:
    static constexpr int kQueries = 5;
    static constexpr double kTimeout = 10;
    static constexpr double kAskAgainSeconds = 60;
    using ReplyHandler = std::function<void(const NetManager::S2CPtr& reply)>;

    EndedEventQuery();
    ~EndedEventQuery();
    EndedEventQuery(const EndedEventQuery&) = delete;
    EndedEventQuery& operator=(const EndedEventQuery&) = delete;

    // No query is out, the pause after the last one is over and the asking was not given up.
    bool Due() const;
    // Sends the query of `activityId` when Due(). `onReply` hears the reply once, and nothing
    // after this query is destroyed or Cancel()ed; a query left unanswered counts as
    // Unsettled(). `interval` is the icon's tick in seconds, the unit of the pauses.
    void Ask(int32_t activityId, double interval, ReplyHandler onReply);
    // The reply settled nothing: asked again after the round's next pause.
    void Unsettled();
    // The reply settled it: nothing is out, and a later end starts a new round.
    void Settled();
    // The server refused the question: it is not asked again.
    void GiveUp();
    // Drops the query out, if any; its reply is not heard.
    void Cancel();

    bool Waiting() const { return _waiting; }
    // Queries of the round under way.
    int Sent() const { return _sent; }

  private:
    std::unique_ptr<NetRequestProcessor> _processor;
    int32_t _activityId = 0;
    double _interval = 1;
    bool _waiting = false;
    bool _givenUp = false;
    int _sent = 0;
    double _nextAt = 0;
};

}  // namespace tolvaro
