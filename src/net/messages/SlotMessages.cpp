/*
 * Writes the spin request's body and fills the spin and refresh replies. The spin reply reads its
 * fields whatever the error code, while the refresh reply returns early unless Succeed() holds,
 * which leaves a newly created object at its defaults.
 */
#include "net/messages/SlotMessages.h"

#include "model/MessageReaders.h"

namespace tolvaro {

json::object QKC2SSpin::ToJson() const {
    json::object body;
    body["bet"] = bet;
    body["seq"] = seq;
    // The enum goes out as its number: BetUnlockGuide as 1, None as 0.
    body["hint"] = static_cast<int32_t>(hint);
    return body;
}

void QKS2CSpin::Parse(const json::value& json) {
    QKS2C::Parse(json);
    json::Reader r(json, ClassName());
    spinResult = HSpinResult::Parse(r.Value("spinResult"));
    raidTarget = TargetInfo::Parse(r.Value("raidTarget"), "QKS2CSpin.raidTarget");
    seq = msg::Int32(r, "seq");
    recoverSpinCount = msg::Int32(r, "recoverSpinCount");
    activityList = ParseActivityList(r.Value("activityData"));
    boomReward = Item::Parse(r.Value("boomReward"), "QKS2CSpin.boomReward");
    triggerStore = ParseTriggerSection(r.Value("triggerStore"));
}

void QKS2CRefreshSpins::Parse(const json::value& json) {
    QKS2C::Parse(json);
    if (!Succeed())
        return;
    json::Reader r(json, ClassName());
    spins = msg::OptTotal32(r, "spins");
    spinsRecoverTime = r.Int("spinsRecoverTime");
    recoverSpinCount = msg::Int32(r, "recoverSpinCount");
}

}  // namespace tolvaro
