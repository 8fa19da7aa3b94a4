/*
 * Keeps one screen from claiming twice by holding _busy from a sent claim onwards, while
 * RewardClaims does the sending and booking. After a time-out, the notice's button releases it.
 */
#include "social/RewardClaim.h"

#include <utility>

#include "net/NetErrorCode.h"
#include "net/NetUi.h"

namespace tolvaro {

bool RewardClaim::Start(int64_t rewardId, std::string reason, RewardClaims::Answer answered,
                        RewardClaims::Action presented) {
    if (_busy)
        return false;
    if (RewardClaims::Instance().Granted(rewardId)) {
        // Nothing is sent here, so the return is false although the answer was called.
        _busy = true;
        if (answered)
            answered(Result{Outcome::Granted, nullptr, nullptr});
        return false;
    }
    // The claim can outlive the screen, so _busy is touched only while this object exists;
    // `answered` is called either way and must cope with a closed screen.
    std::weak_ptr<int> alive = _alive;
    const bool sent = RewardClaims::Instance().Claim(
        rewardId, std::move(reason),
        [this, alive, answered = std::move(answered)](const Result& result) {
            if (!alive.expired() && result.outcome == Outcome::TimedOut)
                NetUi::Current().ShowNotice(
                    NetErrorCode::TimeOut::TIMEOUT,
                    [this, alive] {
                        if (!alive.expired())
                            _busy = false;
                    },
                    0);
            return answered && answered(result);
        },
        std::move(presented));
    _busy = sent;
    return sent;
}

}  // namespace tolvaro
