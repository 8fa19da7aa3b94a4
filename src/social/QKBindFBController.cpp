/*
 * Runs the connect popup from its reward labels to the reward that follows a successful binding.
 * Opening it stores the close callback and fills the labels from the configuration; the bind
 * button then starts the sign-in, and success leads on to a request for pending rewards. That
 * request closes the popup whatever its outcome. Answers that arrive later reach the popup through
 * a handle, checked before use.
 */
#include "social/QKBindFBController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "data/ConfigManager.h"
#include "engine/Json.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "model/Item.h"
#include "net/NetManager.h"
#include "net/messages/GeneralMessages.h"
#include "social/FacebookManager.h"
#include "social/QKBindRewardController.h"
#include "ui/UIManager.h"

#include <boost/json.hpp>

namespace tolvaro {

QKBindFBController* QKBindFBController::createAndPopup(std::function<void()> callback) {
    return UIManager::Instance().OpenPopup<QKBindFBController>({std::move(callback)});
}

void QKBindFBController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    coinLabel = bind.Get<Text>("CoinLabel");
    spinLabel = bind.Get<Text>("SpinLabel");
    BindClick(bind.Get<Button>("BindButton"), this, &QKBindFBController::bindFacebook);
    BindClick(bind.Get<Button>("CloseButton"), this, &QKBindFBController::onClose);
}

// The close callback is stored first, so it is kept even when the configuration has no reward
// items and the labels stay untouched. A missing argument gives an empty callback.
void QKBindFBController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UIPopupBase::Open(args);
    const json::value* config = ConfigManager::HasInstance()
                                    ? ConfigManager::Instance().getConfigByName("fbLoginReward")
                                    : nullptr;
    const json::object* obj = config ? config->if_object() : nullptr;
    const json::value* items = obj ? obj->if_contains("items") : nullptr;
    if (!items || !items->is_array())
        return;
    // Entries that fail to parse or are of another type are skipped; if a type occurs twice, the
    // last entry sets the label.
    for (const json::value& entry : items->get_array()) {
        auto item = Item::Parse(&entry, "fbLoginReward");
        if (!item)
            continue;
        if (item->itemType == ItemType::Spins && spinLabel)
            spinLabel->text =
                LocaleManager::LFormat("fb_popup_desc1", Util::toThreeParts(item->itemCount));
        else if (item->itemType == ItemType::Coin && coinLabel)
            coinLabel->text =
                LocaleManager::LFormat("fb_popup_desc2", Util::formatNumber(item->itemCount));
    }
}

void QKBindFBController::bindFacebook() {
    if (_binding)
        return;
    // Ignores further taps until the sign-in answers; any result clears it, so the player can try
    // again after a failure.
    _binding = true;
    Handle<QKBindFBController> self(this);
    FacebookManager::Instance().bindFb([self](int result, const std::string&) {
        if (!self)
            return;
        self->_binding = false;
        if (result == FacebookManager::SUCCESS)
            self->FetchBindReward();
    });
}

void QKBindFBController::FetchBindReward() {
    Handle<QKBindFBController> self(this);
    auto close = [self] {
        if (self)
            self->Close();
    };
    NetManager::Instance().Request(
        QKC2SGetRewards{}, "QKS2CGetRewards",
        [close](const NetManager::S2CPtr& reply) {
            auto rewards = std::dynamic_pointer_cast<QKS2CGetRewards>(reply);
            if (rewards && rewards->Succeed()) {
                // Only the first bind reward is shown, and its popup is created before this one
                // closes.
                for (const Reward& reward : rewards->rewards) {
                    if (reward.reason == Reward::RewardReason::BindFacebook) {
                        QKBindRewardController::createAndPopup(reward, nullptr, false);
                        break;
                    }
                }
            }
            close();
        },
        [close](NetManager::TimeoutReason) { close(); });
}

void QKBindFBController::OnDestroy() {
    // Emptied before the call, so the callback runs at most once, and ahead of the base class's
    // own teardown.
    if (auto callback = std::exchange(closeCallback, nullptr))
        callback();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
