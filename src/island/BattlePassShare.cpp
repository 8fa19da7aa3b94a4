#include "island/BattlePassShare.h"

#include <utility>

#include "island/IslandServices.h"
#include "net/NetRequestProcessor.h"
#include "net/messages/SocialMessages.h"

namespace tolvaro {

BattlePassShare::BattlePassShare() = default;

BattlePassShare::~BattlePassShare() {
    Release();
}

void BattlePassShare::Begin(std::function<void()> then) {
    if (_inFlight)
        return;
    const auto& s = islandServices();
    if (!s.battlePassExists || !s.battlePassExists()) {
        if (then)
            then();
        return;
    }
    _inFlight = true;
    _then = std::move(then);
    auto end = [this] {
        _inFlight = false;
        if (auto then = std::exchange(_then, nullptr))
            then();
    };
    if (!_processor)
        _processor = NetRequestProcessor::Create(
            std::make_shared<QKC2SShare>(), _guard.Guard([end](const std::string&) { end(); }),
            "QKS2CShare", _guard.Guard([end](const NetManager::S2CPtr& base) {
                auto reply = std::dynamic_pointer_cast<QKS2CShare>(base);
                if (reply && reply->Succeed() && !reply->activityData.empty() &&
                    islandServices().battlePassShared)
                    islandServices().battlePassShared(reply->activityData.front());
                end();
            }),
            false, kTimeout, true);
    _processor->Process();
}

void BattlePassShare::Release() {
    _inFlight = false;
    _then = nullptr;
    if (_processor)
        _processor->Release();
    _processor.reset();
}

}  // namespace tolvaro
