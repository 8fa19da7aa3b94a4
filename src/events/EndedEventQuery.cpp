/*
 * Paces a question to the server that may have to be repeated. Due() gates Ask(), which marks the
 * query as out; after that Unsettled(), Settled() or GiveUp() closes it, and a failed request
 * closes itself through Unsettled(). Until one of these or Cancel() runs, Due() stays false and
 * nothing more is sent.
 */
#include "events/EndedEventQuery.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/ActivityMessages.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "EndedEventQuery";

}  // namespace

EndedEventQuery::EndedEventQuery() = default;
EndedEventQuery::~EndedEventQuery() = default;

bool EndedEventQuery::Due() const {
    return !_waiting && !_givenUp && Time::time() >= _nextAt;
}

void EndedEventQuery::Ask(int32_t activityId, double interval, ReplyHandler onReply) {
    if (!Due())
        return;
    _activityId = activityId;
    _interval = interval;
    _waiting = true;
    ++_sent;
    auto request = std::make_shared<QKC2SQueryActivityInfo>();
    request->activityId = activityId;
    // The processor is this query's own: destroying the query ends both callbacks.
    _processor = NetRequestProcessor::Create(
        request,
        [this](const std::string&) {
            if (_waiting)
                Unsettled();
        },
        "QKS2CQueryActivityInfo",
        [this, onReply = std::move(onReply)](const NetManager::S2CPtr& reply) {
            // A reply after the question was settled (a late or repeated one) changes nothing.
            if (_waiting && onReply)
                onReply(reply);
        },
        WaitingOverlay::None, kTimeout);
    Log::Info(kTag,
              "the time of event " + std::to_string(activityId) + " is up; asking the server");
    _processor->Process();
}

void EndedEventQuery::Unsettled() {
    _waiting = false;
    // _sent already counts the query that just ended. With an interval of 1 s, queries one to four
    // are followed by pauses of 1, 2, 4 and 8 s; the fifth fails this test and takes the long
    // pause.
    if (_sent < kQueries) {
        _nextAt = Time::time() + _interval * static_cast<double>(1 << (_sent > 0 ? _sent - 1 : 0));
        return;
    }
    Log::Warning(kTag, "event " + std::to_string(_activityId) +
                           ": its end is still unknown after " + std::to_string(_sent) +
                           " queries; asked again later");
    _sent = 0;
    _nextAt = Time::time() + kAskAgainSeconds;
}

void EndedEventQuery::Settled() {
    _waiting = false;
    _sent = 0;
    _nextAt = 0;
}

void EndedEventQuery::GiveUp() {
    _waiting = false;
    _givenUp = true;
}

void EndedEventQuery::Cancel() {
    // The count and the next time stay as they were, so a cancelled query still uses up one of its
    // round.
    _processor.reset();
    _waiting = false;
}

}  // namespace tolvaro
