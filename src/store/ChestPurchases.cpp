/*
 * Buys card chests for coins and equipment chests for gems, each through its own request object,
 * so one kind does not block the other. A reply in time is booked and its chest passed on for
 * showing; a reply after the time-out is only booked. Balances change only from server replies,
 * never when a purchase is sent.
 */
#include "store/ChestPurchases.h"

#include "cards/CardManager.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "model/ChestProduct.h"
#include "net/NetErrorCode.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ChestPurchases";
constexpr int kNoCoinsCode = 30;
constexpr int kNoGemsCode = 31;
// Used here only to look up the text shown when no answer came.
constexpr int kTimeoutCode = -200;
// One purchase of each kind at a time, whichever chest it is.
constexpr const char* kKey = "chest";

RequestRules ChestRules() {
    RequestRules rules;
    rules.timeoutSec = ChestPurchases::kRequestTimeout;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

// A purchase that brought nothing: the server's refusal, or no answer.
void ShowFailure(const StateRequest::Result& result) {
    // Only a refusal carries a message from the server. Every other failed outcome shows the
    // time-out text.
    const bool answered = result.outcome == StateRequest::Outcome::Refused;
    NoticeController::Show(
        "Notice", answered ? result.Message() : NetErrorCode::getDescription(kTimeoutCode));
}

// Shared by replies in time and late, so both book alike. The cost goes off first, and
// checkCoins() then gets the balance the server named.
void BookCardChest(const QKS2CBuyChest& reply) {
    HProfileManager& profile = HProfileManager::Instance();
    profile.CostCoins(reply.costCoins, "buy_chest");
    profile.checkCoins(reply.coins);
}

}  // namespace

// Asks the local balance only: 100 coins pay for a price of 100, 99 bring up the notice.
// buyCardChest() does not call this, so the caller asks first.
bool ChestPurchases::CanPayCardChest(const ChestProduct& chest) {
    if (HProfileManager::Instance().Coins() >= chest.price)
        return true;
    NoticeController::Show("", NetErrorCode::getDescription(kNoCoinsCode));
    return false;
}

bool ChestPurchases::CanPayEquipChest(const ChestProduct& chest) {
    if (HProfileManager::Instance().Gems() >= chest.price)
        return true;
    NoticeController::Show("", NetErrorCode::getDescription(kNoGemsCode));
    return false;
}

ChestPurchases::ChestPurchases()
    : _card("QKS2CBuyChest", ChestRules()), _equip("QKS2CBuyEquipChest", ChestRules()) {}

bool ChestPurchases::buyCardChestNetFlag() const {
    return _card.Busy(kKey);
}

bool ChestPurchases::buyEquipChestNetFlag() const {
    return _equip.Busy(kKey);
}

// A second press while a purchase runs is dropped without a notice, even for another chest, since
// the key is the same for all.
void ChestPurchases::buyCardChest(const std::string& chestId) {
    if (_card.Busy(kKey))
        return;
    auto request = std::make_shared<QKC2SBuyChest>();
    request->chestProductId = chestId;
    _card.Send(kKey, request, &ChestPurchases::OnCardChest, &ChestPurchases::OnLateCardChest);
}

void ChestPurchases::OnCardChest(const StateRequest::Result& result) {
    // This send never became a purchase of its own, so there is no failure to show.
    if (result.outcome == StateRequest::Outcome::Busy)
        return;
    auto reply = result.As<QKS2CBuyChest>();
    if (!result.Succeeded() || !reply) {
        // A refusal may still name the player's real balance, and the local coins are set to it.
        // An absent, zero or negative figure is ignored.
        if (reply && reply->coins && *reply->coins > 0)
            HProfileManager::Instance().SetCoins(*reply->coins);
        Log::Error(kTag, std::string("buy chest ") + ToString(result.outcome) +
                             ", code is :" + std::to_string(result.ErrorCode()));
        ShowFailure(result);
        return;
    }
    // Booked before the chest is looked at, as the coins are spent even if the reply carries no
    // chest.
    BookCardChest(*reply);
    if (!reply->chest)
        return;
    CardManager::Instance().OnGetCardChest(*reply->chest, reply->cardPackRewards, "reward",
                                           Vector3{}, [] {});
}

// The player has already seen the time-out notice. The cost is still booked, or the local coins
// would stay above the server's.
void ChestPurchases::OnLateCardChest(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CBuyChest>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag, "buyCardChest(): the purchase that timed out was refused; nothing changes");
        return;
    }
    Log::Info(kTag,
              "buyCardChest(): the purchase that timed out was made; booked without a "
              "popup, its chest shows at the next login");
    BookCardChest(*reply);
}

void ChestPurchases::BuyEquipChest(const std::string& chestId) {
    if (_equip.Busy(kKey))
        return;
    auto request = std::make_shared<QKC2SBuyEquipChest>();
    request->productId = chestId;
    _equip.Send(kKey, request, &ChestPurchases::OnEquipChest, &ChestPurchases::OnLateEquipChest);
}

// Follows the card chest's steps with gems. The reply's gem cost is the only balance change, and a
// failure leaves the gems as they are.
void ChestPurchases::OnEquipChest(const StateRequest::Result& result) {
    if (result.outcome == StateRequest::Outcome::Busy)
        return;
    auto reply = result.As<QKS2CBuyEquipChest>();
    if (!result.Succeeded() || !reply) {
        Log::Error(kTag, std::string("buy equip chest ") + ToString(result.outcome) +
                             ", code is :" + std::to_string(result.ErrorCode()));
        ShowFailure(result);
        return;
    }
    HProfileManager::Instance().CostGems(reply->costGems, "buy_equip_chest");
    if (reply->equipChest) {
        EquipChestBoughtParam bought;
        bought.chest = *reply->equipChest;
        // The parameter is a local holding a copy of the chest, so listeners must not keep the
        // pointer after the call.
        EventManager::Instance().TriggerEvent(EventManager::Keys::EquipChestBought, &bought);
    }
}

void ChestPurchases::OnLateEquipChest(const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CBuyEquipChest>(base);
    if (!reply || !reply->Succeed()) {
        Log::Info(kTag,
                  "BuyEquipChest(): the purchase that timed out was refused; nothing changes");
        return;
    }
    Log::Info(kTag,
              "BuyEquipChest(): the purchase that timed out was made; booked without a "
              "popup, its chest shows at the next login");
    // No EquipChestBought event is raised here, so listeners hear only of purchases answered in
    // time.
    HProfileManager::Instance().CostGems(reply->costGems, "buy_equip_chest");
}

}  // namespace tolvaro
