#include "social/RewardClaim.h"

#include "net/NetErrorCode.h"
#include "net/NetUi.h"
#include "net/messages/GeneralMessages.h"

namespace tolvaro {

RewardClaim::~RewardClaim() {
    if (_processor)
        _processor->Release();
}

bool RewardClaim::Start(int64_t rewardId, Done done) {
    if (_busy)
        return false;
    _busy = true;
    auto request = std::make_shared<QKC2SClaimRewards>();
    request->rewardIds = {rewardId};
    std::weak_ptr<int> alive = _alive;
    _processor = NetRequestProcessor::Create(
        request,
        [this, alive](const std::string&) {
            if (alive.expired())
                return;
            _processor->Release();
            NetUi::Current().ShowNotice(
                NetErrorCode::TimeOut::TIMEOUT,
                [this, alive] {
                    if (!alive.expired())
                        _busy = false;
                },
                0);
        },
        "QKS2CClaimRewards",
        [this, alive, rewardId, done](const NetManager::S2CPtr& reply) {
            if (alive.expired())
                return;
            _processor->Release();
            auto claim = std::dynamic_pointer_cast<QKS2CClaimRewards>(reply);
            Result result;
            result.reply = reply;
            result.ok = claim && claim->Succeed();
            if (result.ok)
                result.items = claim->ItemsOf(rewardId);
            if (done)
                done(result);
        });
    _processor->Process();
    return true;
}

}  // namespace tolvaro
