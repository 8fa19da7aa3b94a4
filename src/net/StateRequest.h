#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "net/NetManager.h"
#include "net/WaitingOverlay.h"

namespace tolvaro {

// How one kind of state-changing request behaves on a slow or broken network; data, so each
// feature keeps its own rules without writing the handling again.
struct RequestRules {
    using Overlay = WaitingOverlay;

    double timeoutSec = NetManager::kDefaultTimeoutSec;
    // Sends in all when the server does not answer in time (or answers one of `retryCodes`);
    // a further send waits `backoffSec` times the number of sends so far.
    int tries = 1;
    double backoffSec = 0;
    std::vector<int32_t> retryCodes;
    Overlay overlay = Overlay::None;
    double overlayDelaySec = 2.0;
    // After the last time-out the server may still answer: for this long, and while the
    // connection it went out on lasts, its reply goes to the late handler and the same request
    // is refused here, so nothing is spent twice. 0: a late reply is dropped and the request may
    // be sent again at once.
    double lateWindowSec = 60;
    // How often a request whose connection is lost after it went out, or that could not go out
    // for want of a connection, waits for the next relogin (at most `reloginWaitSec`) and goes
    // again; past that it ends at once.
    int reloginResends = 0;
    double reloginWaitSec = 60;
};

// One kind of request whose reply changes the player's state (money, spins, cards, claims,
// orders), owned by the service that sends it and applies the reply. Every send ends exactly
// once in its `done` callback, whatever the network does: answered, refused by the server,
// refused here, timed out after every try, or cut with its connection. A reply that comes
// after the time-out, within the late window, goes once to the send's late handler instead,
// for the service to book quietly. Replies are matched to their own send, never taken from
// pushes of the same type. Each send is named by a key (what it asks for: a reward id, an
// order id); a key already under way or in its late window is refused here with a log line.
// Destroying the request ends everything it holds without calling anyone and releases its
// overlay. Main thread only.
class StateRequest {
  public:
    enum class Outcome {
        Succeeded,  // the server answered with success
        Refused,    // the server answered with an error code
        TimedOut,   // no answer after the last try; the server may still have acted
        NotSent,    // no connection or login; nothing reached the server
        Cut,        // the connection went while it waited; the server may have acted
        Busy,       // the same key is under way or in its late window; nothing was sent
    };
    struct Result {
        Outcome outcome = Outcome::TimedOut;
        NetManager::S2CPtr reply;  // Succeeded and Refused only
        bool Succeeded() const { return outcome == Outcome::Succeeded; }
        // The server's code for a refusal, the network notice's code otherwise.
        int32_t ErrorCode() const;
        // What the player is told about a failure.
        std::string Message() const;
        template <class Reply>
        std::shared_ptr<Reply> As() const {
            return std::dynamic_pointer_cast<Reply>(reply);
        }
    };
    using Done = std::function<void(const Result&)>;
    using LateReply = std::function<void(const NetManager::S2CPtr&)>;

    StateRequest(std::string s2cName, RequestRules rules = {});
    ~StateRequest();
    StateRequest(const StateRequest&) = delete;
    StateRequest& operator=(const StateRequest&) = delete;

    // Sends `request` under `key`. False when the key is busy: nothing goes out and `done`
    // runs on the next frame with Busy. `done` runs once in every case; `late` at most once.
    bool Send(const std::string& key, std::shared_ptr<QKC2S> request, Done done,
              LateReply late = nullptr);

    // Under way: sent, or waiting for a try or a relogin.
    bool InFlight(const std::string& key) const;
    // Timed out and still listening for its reply, on the connection it went out on.
    bool AwaitingLateReply(const std::string& key) const;
    bool Busy(const std::string& key) const { return InFlight(key) || AwaitingLateReply(key); }
    const std::string& ReplyName() const { return _s2cName; }

  private:
    struct Send_;
    struct Late {
        LateReply handler;
        uint64_t attempt = 0;
        uint64_t connection = 0;
        TimerHandle window;
    };
    void Go(const std::string& key);
    void OnReply(const std::string& key, uint64_t attempt, const NetManager::S2CPtr& reply);
    void OnEnd(const std::string& key, uint64_t attempt, NetManager::TimeoutReason reason);
    void OnLateReply(const std::string& key, uint64_t attempt, const NetManager::S2CPtr& reply);
    void WaitForRelogin(const std::string& key);
    void OnRelogin();
    void Finish(const std::string& key, Result result);
    void ShowOverlay(Send_& send);
    static void HideOverlay(Send_& send);

    std::string _s2cName;
    RequestRules _rules;
    std::map<std::string, std::unique_ptr<Send_>> _sends;
    std::map<std::string, Late> _late;
    uint64_t _nextAttempt = 1;
    ScopedConnection _relogin;
    // Ends every reply and timer callback this request handed out.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

const char* ToString(StateRequest::Outcome outcome);

}  // namespace tolvaro
