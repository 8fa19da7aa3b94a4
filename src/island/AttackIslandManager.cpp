#include "island/AttackIslandManager.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "island/IslandHelper.h"
#include "island/IslandServices.h"
#include "net/NetManager.h"
#include "net/NetUi.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/IslandMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "AttackIslandManager";

int64_t CountOf(const std::optional<Item>& item) {
    return item ? item->itemCount : 0;
}

std::string TargetTypeName(TargetType t) {
    switch (t) {
        case TargetType::Friends:
            return "friends";
        case TargetType::Revenge:
            return "revenge";
        case TargetType::Random:
            break;
    }
    return "random";
}
}  // namespace

void AttackIslandManager::InitIsland() {
    for (size_t t = 0; t < IslandData::kBuildingCount; ++t)
        _buttons[t] = _islandData.Buildings[t].Attackable;
    ShowAttackButtons(true);
}

void AttackIslandManager::OnShow() {
    const std::string name =
        _targetInfo && _targetInfo->target ? _targetInfo->target->name : std::string();
    Log::Info(kTag, "OnShow(): attacking " + name + ", buttons " +
                        IslandHelper::GetBuildingAttackStatusStr(&_islandData));
    island::LogEvent("beginner", {{"attack", "enter"}});
}

void AttackIslandManager::OnAttack(int32_t buildingType) {
    if (_state == State::Waiting || _state == State::Responded)
        return;  // one attack per scene
    if (!_buttonsShown || buildingType < 0 ||
        buildingType >= static_cast<int32_t>(IslandData::kBuildingCount) ||
        !_buttons[static_cast<size_t>(buildingType)])
        return;
    if (!_targetInfo || !_targetInfo->target)
        return;
    ShowAttackButtons(false);
    island::ForbidInteract(true);
    _attackingType = buildingType;
    QKC2SAttack request;
    request.targetId = _targetInfo->target->_id;
    request.buildingType = buildingType;
    request.islandId = _islandData.Id;
    request.bet = HProfileManager::Instance().Bet();
    request.seq = ProtocolSequencer::AttackSeq();
    request.revenge = targetType == TargetType::Revenge ? 1 : 0;
    _state = State::Waiting;
    const uint64_t ticket = ++_ticket;
    std::weak_ptr<int> alive = _alive;
    NetManager::Instance().Request(
        request, "QKS2CAttack",
        [this, alive, ticket](const NetManager::S2CPtr& reply) {
            if (!alive.expired())
                OnAttackResponse(ticket, std::dynamic_pointer_cast<QKS2CAttack>(reply));
        },
        [this, alive, ticket](NetManager::TimeoutReason) {
            if (!alive.expired())
                OnAttackTimeout(ticket);
        },
        kResponseTimeout);
    island::LogEvent("beginner", {{"attack", "click_building"}});
}

void AttackIslandManager::OnSwitchTarget(const TargetInfo& target, TargetType type) {
    const std::string newId = target.target ? target.target->_id : std::string();
    const std::string currentId =
        _targetInfo && _targetInfo->target ? _targetInfo->target->_id : std::string();
    if (newId == currentId)
        return;
    targetType = type;
    if (onTargetSwitched)
        onTargetSwitched(target, type);
}

void AttackIslandManager::OnAttackTimeout(uint64_t ticket) {
    if (ticket != _ticket || _state != State::Waiting)
        return;
    island::ForbidInteract(false);
    _state = State::Timeout;
    ShowAttackButtons(true);
    // The player may tap again, or leave.
    NetUi::Current().ShowNotice(kNoticeTimeout, nullptr, 0);
}

void AttackIslandManager::FailBack(int noticeCode) {
    island::ForbidInteract(false);
    _state = State::None;
    ShowAttackButtons(true);
    std::weak_ptr<int> alive = _alive;
    NetUi::Current().ShowNotice(
        noticeCode,
        [this, alive] {
            if (!alive.expired())
                OnExit();
        },
        0);
}

void AttackIslandManager::OnAttackResponse(uint64_t ticket,
                                           const std::shared_ptr<QKS2CAttack>& reply) {
    if (ticket != _ticket || _state != State::Waiting)
        return;
    if (!reply) {
        Log::Error(kTag, "OnAttackResponse(): the reply is not an attack reply");
        FailBack(kNoticeTimeout);
        return;
    }
    if (reply->seq < ProtocolSequencer::AttackSeq()) {
        // This request's own reply came back stale: no other is coming, so the attack is over.
        Log::Error(kTag, "OnAttackResponse(): stale reply seq=" + std::to_string(reply->seq));
        FailBack(kNoticeTimeout);
        return;
    }
    if (!reply->Succeed()) {
        Log::Error(kTag, "OnAttackResponse(): error code=" + std::to_string(reply->getErrorCode()));
        FailBack(reply->getErrorCode());
        return;
    }
    const int64_t reward = CountOf(reply->attackReward);
    const int64_t extra = CountOf(reply->attackRewardExtra);
    const bool petUsed = reply->petSkillRet && reply->petSkillRet->skillUsed == 1;
    const int64_t pet = petUsed ? CountOf(reply->petAttackReward) : 0;
    const int64_t boom = CountOf(reply->boomReward);
    int64_t sum = 0;
    if (reply->attackReward && reply->attackReward->itemType == ItemType::Coin && reward > 0) {
        sum = reward + extra + pet + boom;
        _credited = sum * reply->bet;
        HProfileManager::Instance().AddCoins(_credited, "slot_attack");
    }
    const std::string targetId =
        _targetInfo && _targetInfo->target ? _targetInfo->target->_id : std::string();
    island::LogEvent("attack",
                     {{"target_type", TargetTypeName(targetType)},
                      {"target_id", targetId},
                      {"building_type", BuildingTypeName(_attackingType)},
                      {"building_status", IslandHelper::GetBuildingFixStatusStr(&_islandData)},
                      {"result", reply->attackResult == 1 ? "success" : "shield"},
                      {"coins", std::to_string(sum)}});
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Attack);
    _state = State::Responded;

    const double finish = reply->attackResult == 1  ? kFinishSuccess
                          : reply->shieldByPet == 1 ? kFinishPetShield
                                                    : kFinishShield;
    std::weak_ptr<int> alive = _alive;
    After(kFireSeconds, [this, reply] {
        if (reply->attackResult == 1)
            if (BuildingData* b = _islandData.GetBuildingData(_attackingType))
                b->SetLevel(reply->buildingLevel);
    });
    After(kFireSeconds + finish, [this, reply, petUsed] {
        if (petUsed && islandServices().showPetSkill) {
            std::weak_ptr<int> alive = _alive;
            islandServices().showPetSkill(2, CountOf(reply->petAttackReward), [this, alive, reply] {
                if (!alive.expired())
                    Finish(reply);
            });
            return;
        }
        Finish(reply);
    });
}

void AttackIslandManager::Finish(const std::shared_ptr<QKS2CAttack>& reply) {
    const bool petUsed = reply->petSkillRet && reply->petSkillRet->skillUsed == 1;
    IslandServices::Result result;
    result.isAttack = true;
    result.succeeded = reply->attackResult == 1;
    const int64_t extra = CountOf(reply->attackRewardExtra);
    result.coins =
        CountOf(reply->attackReward) + (petUsed ? CountOf(reply->petAttackReward) : 0) + extra;
    result.extraCoins = extra;
    result.boomCoins = CountOf(reply->boomReward);
    result.bet = reply->bet;
    result.targetName = _targetInfo && _targetInfo->target ? _targetInfo->target->name : "";
    island::ForbidInteract(false);
    Log::Info(kTag, "Finish(): " + std::string(result.succeeded ? "destroyed" : "shielded") + ", " +
                        std::to_string(result.coins) + " coins per bet unit");
    std::weak_ptr<int> alive = _alive;
    auto onOk = [this, alive] {
        if (!alive.expired())
            OnExit();
    };
    if (islandServices().showResult)
        islandServices().showResult(result, onOk);
    else
        After(0, onOk);
}

void AttackIslandManager::After(double seconds, std::function<void()> fn) {
    std::weak_ptr<int> alive = _alive;
    _timers.push_back(Timer::Delay(seconds, [alive, fn = std::move(fn)] {
        if (!alive.expired())
            fn();
    }));
}

void AttackIslandManager::Release() {
    for (TimerHandle& t : _timers)
        t.Cancel();
    _timers.clear();
    if (_state == State::Waiting)
        island::ForbidInteract(false);
    TargetIslandManagerBase::Release();
}

void AttackIslandManager::OnDestroy() {
    for (TimerHandle& t : _timers)
        t.Cancel();
    _alive.reset();
}

}  // namespace tolvaro
