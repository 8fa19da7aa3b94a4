// Wearing a finished piece: MergeManager asks the server and books its answer, so a popup that
// closes while the answer is on its way loses nothing.
#include <utility>

#include "core/LogManager.h"
#include "engine/Log.h"
#include "merge/MergeManager.h"
#include "net/messages/MergeMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "MergeManager";
}  // namespace

RequestRules MergeManager::UseEquipRules() {
    RequestRules rules;
    rules.timeoutSec = kUseEquipTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

void MergeManager::useEquip(int32_t itemId, const std::string& equipType, int32_t index,
                            UseEquipDone done) {
    auto request = std::make_shared<QKC2SUseEquip>();
    request->itemId = itemId;
    request->equipType = equipType;
    request->index = index;
    _useEquip.Send(
        std::to_string(itemId), std::move(request),
        [this, itemId, done = std::move(done)](const StateRequest::Result& result) {
            StateRequest::Result ended = result;
            if (result.Succeeded() && !BookUseEquip(itemId, result.reply))
                ended = {StateRequest::Outcome::Refused, nullptr};
            if (done)
                done(ended);
        },
        [this, itemId](const NetManager::S2CPtr& reply) {
            if (!reply->Succeed()) {
                Log::Info(kTag, "useEquip(): the late answer for piece " + std::to_string(itemId) +
                                    " refused it, code " + std::to_string(reply->errorCode));
                return;
            }
            BookUseEquip(itemId, reply);
        });
}

bool MergeManager::BookUseEquip(int32_t itemId, const NetManager::S2CPtr& reply) {
    auto use = std::dynamic_pointer_cast<QKS2CUseEquip>(reply);
    if (!use) {
        Log::Error(kTag, "useEquip(): the answer is not a wear reply");
        return false;
    }
    updateMaxWeaponId(itemId);
    // The board raises the stars' change when the popup has gone.
    if (use->stars)
        HProfileManager::Instance().SetStars(*use->stars, HProfileManager::Notify::Quiet);
    LogManager::logEquipUse(itemId);
    return true;
}

}  // namespace tolvaro
