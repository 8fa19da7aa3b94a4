/*
 * Sends the share message through a request object held in a singleton, then lets the caller's
 * action continue. The network part and the screen part are kept separate: TakeRecord() touches no
 * member of BattlePassShare, while the continuation goes through the guard and the ask counter.
 */
#include "island/BattlePassShare.h"

#include <memory>
#include <utility>

#include "core/EventManager.h"
#include "core/Singleton.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "model/ShareRecordParam.h"
#include "net/StateRequest.h"
#include "net/messages/SocialMessages.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "BattlePassShare";
constexpr const char* kKey = "share";

RequestRules ShareRules() {
    RequestRules rules;
    rules.timeoutSec = BattlePassShare::kTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

// Failed replies and replies without activity data are dropped quietly; otherwise the first
// activity record is announced. The event carries a pointer to a local, so a listener must copy
// what it wants to keep.
void TakeRecord(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CShare>(base);
    if (!reply) {
        Log::Error(kTag, "the reply is not a share reply");
        return;
    }
    if (!reply->Succeed() || reply->activityData.empty())
        return;
    ShareRecordParam shared;
    shared.record = reply->activityData.front();
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnShareRecord, &shared);
}

bool PassRuns() {
    return ActivityManager::HasInstance() &&
           ActivityManager::Instance().getActivityByType(ActivityType::BATTLE_PASS) != nullptr;
}

// The share's request, kept beyond the screens that ask for it.
class ShareRequest : public Singleton<ShareRequest> {
  public:
    StateRequest request{"QKS2CShare", ShareRules()};

  private:
    friend class Singleton<ShareRequest>;
    ShareRequest() = default;
};

}  // namespace

void BattlePassShare::Begin(std::function<void()> then) {
    if (InFlight())
        return;
    if (!PassRuns()) {
        if (then)
            then();
        return;
    }
    _asked = true;
    // The number ties the callback to this ask. If ask 1 is released, _ask becomes 2 and the next
    // Begin() takes 3, so a late callback of ask 1 no longer matches even though _asked is true
    // again.
    const uint64_t ask = ++_ask;
    ShareRequest::Instance().request.Send(
        kKey, std::make_shared<QKC2SShare>(),
        [end = _guard.Guard([this, ask, then = std::move(then)] {
            // The flag is cleared before `then` runs, so `then` may itself call Begin().
            if (ask != _ask || !std::exchange(_asked, false))
                return;
            if (then)
                then();
        })](const StateRequest::Result& result) {
            // Taken outside the guarded part, so the record counts even after Release(), and it is
            // announced before `then` continues.
            if (result.reply)
                TakeRecord(result.reply);
            end();
        },
        &TakeRecord);
}

void BattlePassShare::Release() {
    _asked = false;
    ++_ask;
}

}  // namespace tolvaro
