#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "model/Item.h"
#include "net/NetManager.h"
#include "net/StateRequest.h"

namespace tolvaro {

// Claims of server-kept rewards (the after-login reward popups, the friends' rewards). The
// service that sends a claim applies its reply whatever became of the screen that asked: a
// grant in time is presented while the screen still wants it and booked without a popup
// otherwise; a grant that comes after the time-out is booked without a popup, once. A claim
// cut with its connection goes again after the relogin. Main thread only.
class RewardClaims : public Singleton<RewardClaims> {
  public:
    using Action = std::function<void()>;
    static constexpr double kTimeout = 10.0;
    // How long a claim that timed out may still be answered, and is not sent again.
    static constexpr double kLateWindowSec = 60;

    enum class Outcome { Granted, Refused, TimedOut };
    struct Result {
        // TimedOut also for a claim whose connection went and did not come back in time.
        Outcome outcome = Outcome::TimedOut;
        // What the reward granted; none when the reply does not list it or the reward was
        // already booked this run.
        const std::vector<Item>* items = nullptr;
        NetManager::S2CPtr reply;  // none after the time-out
    };
    // Told the outcome once; returns whether the grant is to be presented now (the asking
    // screen is still open). The result's items live as long as the call.
    using Answer = std::function<bool(const Result&)>;

    // Sends the claim of `rewardId`. False, with nothing sent and no answer, while a claim of
    // the same reward is under way or its timed-out claim may still be answered. A grant that
    // is presented is credited as its effects end (under `reason`), then `presented` runs;
    // nothing else calls it.
    bool Claim(int64_t rewardId, std::string reason, Answer answered, Action presented = nullptr);
    bool InFlight(int64_t rewardId) const { return _request.InFlight(Key(rewardId)); }
    bool AwaitingLateReply(int64_t rewardId) const {
        return _request.AwaitingLateReply(Key(rewardId));
    }
    // Granted and booked this run, in time or late: a screen still offering it only closes.
    bool Granted(int64_t rewardId) const { return _granted.contains(rewardId); }

  private:
    friend class Singleton<RewardClaims>;
    RewardClaims();

    static std::string Key(int64_t rewardId) { return std::to_string(rewardId); }
    void OnDone(int64_t rewardId, const std::string& reason, const Answer& answered,
                Action presented, const StateRequest::Result& result);
    void OnLateReply(int64_t rewardId, const std::string& reason, const NetManager::S2CPtr& reply);
    // The items of a grant not booked before this run; none for a refusal or a repeat.
    const std::vector<Item>* GrantOf(int64_t rewardId, const NetManager::S2CPtr& reply);
    static void BookQuietly(int64_t rewardId, const std::vector<Item>& items,
                            const std::string& reason);

    StateRequest _request;
    std::set<int64_t> _granted;
};

}  // namespace tolvaro
