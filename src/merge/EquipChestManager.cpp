#include "merge/EquipChestManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/LogManager.h"
#include "engine/Log.h"
#include "merge/MergeManager.h"
#include "merge/QKEquipChestController.h"
#include "merge/QKEquipGetPopupController.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "EquipChestManager";

int32_t PieceCount(const Item& item) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(item.itemCount, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

json::object EquipChestManager::EquipSummary(const Item& chestData) {
    json::object equips;
    if (!chestData.items)
        return equips;
    // Each content item adds the pieces it holds, so the report counts what the player got.
    for (const Item& inner : *chestData.items) {
        if (inner.itemType != ItemType::Equip)
            continue;
        const std::string key = std::to_string(inner.itemId);
        const int64_t before = equips.contains(key) ? equips.at(key).to_number<int64_t>() : 0;
        equips[key] = before + PieceCount(inner);
    }
    return equips;
}

void EquipChestManager::OnGetEquipChest(const Item& chestData, Vector3 fromPos,
                                        const std::string& fromWhere, Action onFinish) {
    _getEquipQueue.push_back({chestData, fromPos, std::move(onFinish)});
    const bool first = _getEquipQueue.size() == 1;
    // Owned before any animation starts: the popups only present it.
    CreditEquipChest(chestData, fromWhere);
    if (first)
        ShowHead();
}

void EquipChestManager::CreditEquipChest(const Item& chestData, const std::string& fromWhere) {
    if (chestData.items) {
        HProfileManager& profile = HProfileManager::Instance();
        for (const Item& inner : *chestData.items)
            if (inner.itemType == ItemType::Equip)
                profile.AddEquip(inner.itemId, PieceCount(inner));
    }
    MergeManager::Instance().handleInGameObtain();
    LogManager::LogEquipChestGet(static_cast<int>(chestData.itemType), fromWhere,
                                 EquipSummary(chestData));
}

void EquipChestManager::ShowHead() {
    if (_getEquipQueue.empty())
        return;
    const uint64_t ticket = ++_headTicket;
    const GetEquipParams& head = _getEquipQueue.front();
    auto closed = [ticket] {
        if (EquipChestManager::HasInstance())
            EquipChestManager::Instance().OnHeadClosed(ticket);
    };
    if (!QKEquipGetPopupController::createAndPopup(head.ChestData, head.FromPos, closed)) {
        // The chest is credited already; without its popup the queue still moves on.
        Log::Error(kTag, "ShowHead(): the chest popup could not open; the chest is skipped");
        OnHeadClosed(ticket);
    }
}

void EquipChestManager::OnHeadClosed(uint64_t ticket) {
    if (ticket != _headTicket || _getEquipQueue.empty())
        return;
    // A popup that failed to open may call back too; the ticket lets only the first count.
    ++_headTicket;
    Action finish = std::move(_getEquipQueue.front().OnFinish);
    _getEquipQueue.pop_front();
    if (_getEquipQueue.empty()) {
        OnProcessGetEquipEndEvent.Invoke();
        for (Action& then : std::exchange(_afterShown, {}))
            then();
        if (finish)
            finish();
        return;
    }
    // Each chest's own follow-up runs once its popup has closed, before the next one opens.
    if (finish)
        finish();
    if (EquipChestManager::HasInstance() && !_getEquipQueue.empty())
        ShowHead();
}

void EquipChestManager::AfterChestsShown(Action then) {
    if (!then)
        return;
    if (_getEquipQueue.empty())
        then();
    else
        _afterShown.push_back(std::move(then));
}

QKEquipChestController* EquipChestManager::GetEquipChest(const Item& chestData, Node& parent) {
    QKEquipChestController* chest = QKEquipChestController::Create(parent);
    if (chest)
        chest->Init(chestData);
    return chest;
}

}  // namespace tolvaro
