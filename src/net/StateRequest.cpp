/*
 * Sends requests under string keys and hides time-outs, retries, relogins and late replies behind
 * one result. Send() stores the request in _sends and Go() hands it to NetManager under a fresh
 * attempt number; OnReply() and OnEnd() then finish it, set a timer for another try, or park it
 * until OnRelogin(). Finish() removes it from _sends and calls done. A final time-out can leave an
 * entry in _late, which keeps the key busy and lets OnLateReply() take the answer. Callbacks look
 * their key up again, because the request may have ended meanwhile.
 */
#include "net/StateRequest.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "net/NetErrorCode.h"
#include "net/NetUi.h"

namespace tolvaro {

namespace {
constexpr const char* kTag = "StateRequest";
}  // namespace

// What one key holds from Send() until Finish() takes it out of _sends.
struct StateRequest::Send_ {
    std::shared_ptr<QKC2S> request;
    Done done;
    LateReply late;
    // The send now waiting; replies and ends of earlier ones are ignored, except a reply of an
    // earlier try, which answers the request as well as the latest one would.
    uint64_t attempt = 0;
    std::vector<uint64_t> earlier;
    // Counts each pass through Go(), so a resend after a relogin also uses up one of the allowed
    // tries.
    int sent = 0;
    int reloginResends = 0;
    bool overlayShown = false;
    bool waitingForRelogin = false;
    TimerHandle overlayDelay;
    TimerHandle nextTry;
    TimerHandle reloginWait;
};

int32_t StateRequest::Result::ErrorCode() const {
    switch (outcome) {
        case Outcome::Succeeded:
            return 0;
        case Outcome::Refused:
            // A refusal without a reply has no server code to give, hence -1.
            return reply ? reply->errorCode : -1;
        case Outcome::NotSent:
        case Outcome::Cut:
            return NetErrorCode::ClientErrorCode::SERVER_DISCONNECTED;
        case Outcome::TimedOut:
        case Outcome::Busy:
            return NetErrorCode::TimeOut::TIMEOUT;
    }
    return -1;
}

std::string StateRequest::Result::Message() const {
    if (outcome == Outcome::Refused && reply)
        return reply->showErrorMsg();
    return NetErrorCode::getDescription(ErrorCode());
}

const char* ToString(StateRequest::Outcome outcome) {
    switch (outcome) {
        case StateRequest::Outcome::Succeeded:
            return "succeeded";
        case StateRequest::Outcome::Refused:
            return "refused";
        case StateRequest::Outcome::TimedOut:
            return "timed out";
        case StateRequest::Outcome::NotSent:
            return "not sent";
        case StateRequest::Outcome::Cut:
            return "cut";
        case StateRequest::Outcome::Busy:
            return "busy";
    }
    return "?";
}

StateRequest::StateRequest(std::string s2cName, RequestRules rules)
    : _s2cName(std::move(s2cName)), _rules(std::move(rules)) {
    // A rule of 0 or less becomes 1, the send that Go() makes in any case.
    _rules.tries = std::max(1, _rules.tries);
}

// Drops the sends without running their done callbacks. The overlay has to be released here, since
// Finish() will not run for them.
StateRequest::~StateRequest() {
    *_alive = false;
    for (auto& [key, send] : _sends)
        HideOverlay(*send);
}

bool StateRequest::Send(const std::string& key, std::shared_ptr<QKC2S> request, Done done,
                        LateReply late) {
    // A null request ends the same way as a busy key: done gets Busy from a posted call, not from
    // inside Send(), and not at all if this object is gone by then.
    if (Busy(key) || !request) {
        Log::Warning(kTag, _s2cName + " for " + key +
                               (request ? " refused: the same request is still under way or "
                                          "may still be answered"
                                        : " refused: nothing to send"));
        std::weak_ptr<bool> alive = _alive;
        Timer::Post(0, [alive, done = std::move(done)] {
            if (!alive.expired() && done)
                done({Outcome::Busy, nullptr});
        });
        return false;
    }
    auto send = std::make_unique<Send_>();
    send->request = std::move(request);
    send->done = std::move(done);
    send->late = std::move(late);
    Send_& ref = *send;
    // Stored before Go(), which finds the send by its key. The reference stays valid because the
    // map holds a pointer and the Send_ itself does not move.
    _sends[key] = std::move(send);
    ShowOverlay(ref);
    Go(key);
    return true;
}

bool StateRequest::InFlight(const std::string& key) const {
    return _sends.contains(key);
}

// The connection must still be the one that timed out: an entry made at generation 3 no longer
// blocks its key at generation 4, even while its window runs.
bool StateRequest::AwaitingLateReply(const std::string& key) const {
    auto it = _late.find(key);
    return it != _late.end() && NetManager::HasInstance() &&
           it->second.connection == NetManager::Instance().ConnectorGeneration();
}

void StateRequest::Go(const std::string& key) {
    auto it = _sends.find(key);
    if (it == _sends.end())
        return;
    Send_& send = *it->second;
    std::weak_ptr<bool> alive = _alive;
    if (!NetManager::HasInstance()) {
        // Ended as the network ends a refused request: on the next frame, never inside Send().
        Timer::Post(0, [this, alive, key] {
            if (!alive.expired())
                Finish(key, {Outcome::NotSent, nullptr});
        });
        return;
    }
    // Attempt numbers start at 1, so 0 means nothing went out yet. If attempt 7 timed out and 8
    // follows, earlier holds 7 and a reply to either one is accepted.
    if (send.attempt != 0)
        send.earlier.push_back(send.attempt);
    const uint64_t attempt = _nextAttempt++;
    send.attempt = attempt;
    ++send.sent;
    NetManager::Instance().Request(
        *send.request, _s2cName,
        [this, alive, key, attempt](const NetManager::S2CPtr& reply) {
            if (!alive.expired())
                OnReply(key, attempt, reply);
        },
        [this, alive, key, attempt](NetManager::TimeoutReason reason) {
            if (!alive.expired())
                OnEnd(key, attempt, reason);
        },
        _rules.timeoutSec,
        // After this send's time-out: an answer still, when a later try waits; late otherwise.
        [this, alive, key, attempt](const NetManager::S2CPtr& reply) {
            if (!alive.expired())
                OnReply(key, attempt, reply);
        });
}

void StateRequest::OnReply(const std::string& key, uint64_t attempt,
                           const NetManager::S2CPtr& reply) {
    auto it = _sends.find(key);
    // With no send under this key, the reply can only belong to a request that already ended.
    if (it == _sends.end()) {
        OnLateReply(key, attempt, reply);
        return;
    }
    Send_& send = *it->second;
    const bool ours = attempt == send.attempt || std::find(send.earlier.begin(), send.earlier.end(),
                                                           attempt) != send.earlier.end();
    if (!ours || !reply)
        return;
    if (!reply->Succeed()) {
        // Another try needs the latest attempt, sends left and a listed code. Any other refusal of
        // this request ends it.
        const bool retry = attempt == send.attempt && send.sent < _rules.tries &&
                           std::find(_rules.retryCodes.begin(), _rules.retryCodes.end(),
                                     reply->errorCode) != _rules.retryCodes.end();
        if (retry) {
            Log::Warning(kTag, _s2cName + " for " + key + " refused with code " +
                                   std::to_string(reply->errorCode) + "; trying again");
            // The wait grows with the sends made: a backoffSec of 2 gives 2 seconds after the
            // first send and 4 after the second.
            send.nextTry = Timer::Delay(_rules.backoffSec * send.sent, [this, key] { Go(key); });
            return;
        }
        Finish(key, {Outcome::Refused, reply});
        return;
    }
    Finish(key, {Outcome::Succeeded, reply});
}

void StateRequest::OnEnd(const std::string& key, uint64_t attempt,
                         NetManager::TimeoutReason reason) {
    auto it = _sends.find(key);
    // Only the latest attempt can end the request; the end of an earlier one says nothing about
    // the send now waiting.
    if (it == _sends.end() || it->second->attempt != attempt)
        return;
    Send_& send = *it->second;
    using Reason = NetManager::TimeoutReason;
    const bool reachedServer = reason == Reason::Timeout || reason == Reason::ConnectionLost;
    if (reason != Reason::Timeout) {
        // Relogin resends have their own limit but still raise sent. With 2 tries and 1 resend, a
        // cut first send goes again as the second, and a time-out of that one is final.
        if (send.reloginResends < _rules.reloginResends) {
            ++send.reloginResends;
            Log::Warning(kTag,
                         _s2cName + " for " + key + " " +
                             (reachedServer ? "cut with its connection" : "could not go out") +
                             "; it goes again after the relogin");
            WaitForRelogin(key);
            return;
        }
        Log::Warning(kTag, _s2cName + " for " + key + " " +
                               (reachedServer ? "cut with its connection" : "could not go out"));
        Finish(key, {reachedServer ? Outcome::Cut : Outcome::NotSent, nullptr});
        return;
    }
    if (send.sent < _rules.tries) {
        Log::Warning(kTag, _s2cName + " for " + key + " timed out; trying again");
        send.nextTry = Timer::Delay(_rules.backoffSec * send.sent, [this, key] { Go(key); });
        return;
    }
    Log::Warning(kTag, _s2cName + " for " + key + " timed out");
    // The late entry is made before Finish(), for two reasons: Finish() destroys the send that
    // holds the handler, and the key must already be busy when done runs, so that a resend from
    // inside done is refused.
    if (_rules.lateWindowSec > 0) {
        Late& late = _late[key];
        late.handler = send.late;
        late.attempt = attempt;
        late.connection = NetManager::Instance().ConnectorGeneration();
        late.window = Timer::Delay(_rules.lateWindowSec, [this, key] {
            // The log line is written only if the entry was still there, so an answered request
            // stays quiet.
            if (_late.erase(key) > 0)
                Log::Warning(kTag, _s2cName + " for " + key +
                                       " had no reply after its time-out; it may be sent again");
        });
    }
    Finish(key, {Outcome::TimedOut, nullptr});
}

void StateRequest::OnLateReply(const std::string& key, uint64_t attempt,
                               const NetManager::S2CPtr& reply) {
    auto it = _late.find(key);
    if (it == _late.end() || it->second.attempt != attempt) {
        Log::Info(kTag, _s2cName + " for " + key + ": a reply nobody waits for any more dropped");
        return;
    }
    // The handler is moved out and the entry erased before the call, so the key is free if the
    // handler sends again. A null reply closes the window without running the handler.
    LateReply handler = std::move(it->second.handler);
    _late.erase(it);
    Log::Info(kTag, _s2cName + " for " + key + " answered after its time-out");
    if (handler && reply)
        handler(reply);
}

// The key must be in _sends, or at() throws. One relogin listener serves all waiting keys;
// Finish() disconnects it once none of them waits.
void StateRequest::WaitForRelogin(const std::string& key) {
    Send_& send = *_sends.at(key);
    send.waitingForRelogin = true;
    if (!_relogin.Connected())
        _relogin = EventManager::Instance().AddListener(EventManager::Keys::OnReconnectSuccess,
                                                        [this](IEventParam*) { OnRelogin(); });
    send.reloginWait = Timer::Delay(_rules.reloginWaitSec, [this, key] {
        Log::Warning(kTag, _s2cName + " for " + key + ": no relogin in time");
        Finish(key, {Outcome::Cut, nullptr});
    });
}

void StateRequest::OnRelogin() {
    // The keys are copied first so that the loop does not walk _sends while sending again may
    // change it; each key is then looked up afresh.
    std::vector<std::string> waiting;
    for (auto& [key, send] : _sends)
        if (send->waitingForRelogin)
            waiting.push_back(key);
    for (const std::string& key : waiting) {
        auto it = _sends.find(key);
        if (it == _sends.end())
            continue;
        it->second->waitingForRelogin = false;
        // Without this, the old wait could run out later and end the request as Cut while its new
        // send is still open.
        it->second->reloginWait.Cancel();
        Go(key);
    }
}

void StateRequest::Finish(const std::string& key, Result result) {
    auto it = _sends.find(key);
    if (it == _sends.end())
        return;
    // Taking the send out of the map first makes a second Finish() for the key do nothing and lets
    // done send the same key again. The local pointer keeps the callback alive while it runs.
    std::unique_ptr<Send_> send = std::move(it->second);
    _sends.erase(it);
    HideOverlay(*send);
    if (std::none_of(_sends.begin(), _sends.end(),
                     [](const auto& e) { return e.second->waitingForRelogin; }))
        _relogin.Disconnect();
    if (result.outcome != Outcome::Succeeded)
        Log::Info(kTag, _s2cName + " for " + key + " ended: " + ToString(result.outcome));
    if (send->done)
        send->done(result);
}

void StateRequest::ShowOverlay(Send_& send) {
    if (_rules.overlay == RequestRules::Overlay::AtOnce) {
        send.overlayShown = true;
        NetUi::Current().ShowNetWaiting();
    } else if (_rules.overlay == RequestRules::Overlay::AfterDelay) {
        // The raw pointer holds because Finish() and the destructor both call HideOverlay(), which
        // cancels this timer, before the send is freed.
        Send_* target = &send;
        send.overlayDelay = Timer::Delay(_rules.overlayDelaySec, [target] {
            target->overlayShown = true;
            NetUi::Current().ShowNetWaiting();
        });
    }
}

void StateRequest::HideOverlay(Send_& send) {
    send.overlayDelay.Cancel();
    // The flag pairs each ShowNetWaiting() with one HideNetWaiting(): a send that ends before its
    // delay has shown nothing and hides nothing.
    if (std::exchange(send.overlayShown, false))
        NetUi::Current().HideNetWaiting();
}

}  // namespace tolvaro
