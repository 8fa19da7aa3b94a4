#include "store/ChestPurchases.h"

#include "engine/Log.h"
#include "model/ChestProduct.h"
#include "net/NetErrorCode.h"
#include "net/messages/StoreMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "ChestPurchases";
constexpr int kNoCoinsCode = 30;
constexpr int kNoGemsCode = 31;
constexpr int kTimeoutCode = -200;

}  // namespace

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

void ChestPurchases::buyCardChest(const std::string& chestId) {
    if (_cardFlag)
        return;
    auto request = std::make_shared<QKC2SBuyChest>();
    request->chestProductId = chestId;
    _cardFlag = true;
    _cardProcessor = NetRequestProcessor::Create(
        request, _guard.Guard([this](const std::string&) {
            _cardProcessor.reset();
            // Blocked until the player has seen the notice; without a notice, at once free.
            if (!NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutCode),
                                        _guard.Guard([this] { _cardFlag = false; })))
                _cardFlag = false;
        }),
        "QKS2CBuyChest",
        _guard.Guard([this](const NetManager::S2CPtr& reply) { OnCardChest(reply); }), false,
        kRequestTimeout, true);
    _cardProcessor->Process();
}

void ChestPurchases::OnCardChest(const NetManager::S2CPtr& base) {
    _cardFlag = false;
    _cardProcessor.reset();
    auto reply = std::dynamic_pointer_cast<QKS2CBuyChest>(base);
    HProfileManager& profile = HProfileManager::Instance();
    if (!reply || !reply->Succeed()) {
        if (reply && reply->coins && *reply->coins > 0)
            profile.SetCoins(*reply->coins);
        Log::Error(kTag, "buy chest error,code is :" + std::to_string(base ? base->errorCode : -1));
        NoticeController::Show("Notice",
                               base ? base->showErrorMsg() : NetErrorCode::getDescription(-1));
        return;
    }
    profile.CostCoins(reply->costCoins, "buy_chest");
    if (reply->chest) {
        if (const auto& open = EffectManager::services().onGetCardChest)
            open(*reply->chest, reply->cardPackRewards, [] {});
        else
            Log::Error(kTag, "buyCardChest(): the album cannot open the bought chest");
    }
    profile.checkCoins(reply->coins);
}

void ChestPurchases::BuyEquipChest(const std::string& chestId) {
    if (_equipFlag)
        return;
    auto request = std::make_shared<QKC2SBuyEquipChest>();
    request->productId = chestId;
    _equipFlag = true;
    _equipProcessor = NetRequestProcessor::Create(
        request, _guard.Guard([this](const std::string&) {
            _equipProcessor.reset();
            // Blocked until the player has seen the notice; without a notice, at once free.
            if (!NoticeController::Show("Notice", NetErrorCode::getDescription(kTimeoutCode),
                                        _guard.Guard([this] { _equipFlag = false; })))
                _equipFlag = false;
        }),
        "QKS2CBuyEquipChest",
        _guard.Guard([this](const NetManager::S2CPtr& reply) { OnEquipChest(reply); }), false,
        kRequestTimeout, true);
    _equipProcessor->Process();
}

void ChestPurchases::OnEquipChest(const NetManager::S2CPtr& base) {
    _equipFlag = false;
    _equipProcessor.reset();
    auto reply = std::dynamic_pointer_cast<QKS2CBuyEquipChest>(base);
    if (!reply || !reply->Succeed()) {
        Log::Error(kTag,
                   "buy equip chest error,code is :" + std::to_string(base ? base->errorCode : -1));
        NoticeController::Show("Notice",
                               base ? base->showErrorMsg() : NetErrorCode::getDescription(-1));
        return;
    }
    HProfileManager::Instance().CostGems(reply->costGems, "buy_equip_chest");
    const auto& open = StoreManager::services().openPurchasedEquipChest;
    if (reply->equipChest && open)
        open(*reply->equipChest);
}

}  // namespace tolvaro
