#include "debug/GMDebugWidgets.h"

#include <charconv>

#include "core/DeviceHelper.h"
#include "core/LocalStorage.h"
#include "debug/GMPanel.h"
#include "engine/Log.h"
#include "net/messages/DebugMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "GMPanel";

// Follows the server's new count of `type` with the own purse.
void FollowCount(ItemType type, int64_t num) {
    HProfileManager& profile = HProfileManager::Instance();
    int64_t current = 0;
    switch (type) {
        case ItemType::Coin:
            current = profile.Coins();
            break;
        case ItemType::Shield:
            current = profile.Shields();
            break;
        case ItemType::Spins:
            current = profile.Spins();
            break;
        case ItemType::Gem:
            current = profile.Gems();
            break;
        default:
            return;
    }
    const int64_t d = num - current;
    if (type == ItemType::Spins)
        Log::Info(kTag, "delta == " + std::to_string(d));
    switch (type) {
        case ItemType::Coin:
            d >= 1 ? profile.AddCoins(d, {}) : profile.CostCoins(-d, {});
            break;
        case ItemType::Shield:
            d >= 1 ? profile.AddShields(d, false, {}) : profile.CostShields(-d, {});
            break;
        case ItemType::Spins:
            d >= 1 ? profile.AddSpins(d) : profile.CostSpins(-d, {});
            break;
        case ItemType::Gem:
            d >= 1 ? profile.AddGems(d, {}) : profile.CostGems(-d, {});
            break;
        default:
            break;
    }
}

}  // namespace

void GMDebugItemNum::OnDebug() {
    GMDebugBase::OnDebug();
    if (inputField.empty()) {
        Log::Error(kTag, "input field is empty!");
        return;
    }
    int64_t value = 0;
    const char* end = inputField.data() + inputField.size();
    auto [ptr, ec] = std::from_chars(inputField.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        Log::Error(kTag, "the count is not a number: " + inputField);
        return;
    }
    num = value;
    if (dropdown >= 0 && dropdown < static_cast<int>(kKinds.size()))
        type = kKinds[dropdown];
    QKC2SDebugItemNum request;
    request.itemType = static_cast<int32_t>(type);
    request.num = num;
    GMPanel::Send(request);
}

void GMDebugItemNum::OnDebugResponse(const QKS2CDebug& response) {
    if (response.Succeed())
        FollowCount(type, num);
    if (gmController)
        gmController->showResult(response.Succeed());
}

void GMDebugSpinResult::OnDebug() {
    GMDebugBase::OnDebug();
    if (dropdown >= 0 && dropdown < static_cast<int>(kResults.size()))
        type = std::string(kResults[dropdown]);
    QKC2SDebugSpinResult request;
    request.itemType = type;
    GMPanel::Send(request);
}

void GMDebugSpinResult::OnDebugResponse(const QKS2CDebug& response) {
    if (response.Succeed() && gmController)
        gmController->showResult(true);
}

void GMDebugBeAttack::OnDebug() {
    GMDebugBase::OnDebug();
    if (dropdown >= 0 && dropdown < 5)
        type = dropdown;
    QKC2SDebugBeAttack request;
    request.buildingType = type;
    GMPanel::Send(request);
}

void GMDebugBeAttack::OnDebugResponse(const QKS2CDebug& response) {
    if (response.Succeed() && gmController)
        gmController->showResult(true);
}

std::array<std::string, 2>& GMDebugSetServer::Hosts() {
    static std::array<std::string, 2> hosts = {"127.0.0.1", "localhost"};
    return hosts;
}

void GMDebugSetServer::Init() {
    const std::string current =
        NetManager::HasInstance() ? NetManager::Instance().getServerHost() : std::string();
    currentServer =
        std::string("Current Server : ") + (current == Hosts()[1] ? "Tencent" : "Amazon");
}

void GMDebugSetServer::OnDebug() {
    if (dropdown == 0 || dropdown == 1)
        serverHost = Hosts()[dropdown];
    if (serverHost.empty())
        return;
    LocalStorage::SetString(LocalStorage::Key::GATE_HOST_DEBUG, serverHost);
    if (DeviceHelper::HasInstance())
        DeviceHelper::Instance().RestartApplication();
}

}  // namespace tolvaro
