/*
 * Runs one attack from the tap on a building to the result card. OnAttack locks the screen and
 * sends the request; OnAttackResponse checks the reply, credits the coins and starts the fire
 * ball; OnCannonFinished adds the pet's part, and Finish unlocks the screen and shows the result.
 * The reply is passed along by shared pointer, so each later step reads the same data. The state
 * decides whether a tap counts: None and Timeout let it through, Waiting and Responded do not.
 * OnSwitchTarget can replace the island under attack, which is why the buttons and their listeners
 * can be rebuilt.
 */
#include "island/AttackIslandManager.h"

#include "core/CallOnce.h"
#include "core/LogManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "events/ActivityManager.h"
#include "island/AttackAnimController.h"
#include "island/AttackPanelController.h"
#include "island/BuildingController.h"
#include "island/IslandAnalytics.h"
#include "island/IslandHelper.h"
#include "island/IslandServices.h"
#include "island/IslandTargetButton.h"
#include "island/TargetIslandLoader.h"
#include "net/NetUi.h"
#include "net/ProtocolSequencer.h"
#include "net/messages/IslandMessages.h"
#include "pets/PetSkillOverController.h"
#include "profile/HProfileManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "AttackIslandManager";
// The pet whose skill acts in attacks.
constexpr int32_t kAttackPetId = 2;

// A reward that is not in the reply counts as 0, so the sums below need no checks of their own.
int64_t CountOf(const std::optional<Item>& item) {
    return item ? item->itemCount : 0;
}

// The names go into the log and the analytics. Random leaves the switch by break and shares the
// final return with values outside the enum.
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

// The flags are copied first because ShowAttackButtons reads them, and the button nodes must be
// collected before they can be shown.
void AttackIslandManager::InitIsland() {
    for (size_t t = 0; t < IslandData::kBuildingCount; ++t)
        _buttons[t] = _islandData.Buildings[t].Attackable;
    SetUpAttackButtons();
    ShowAttackButtons(true);
}

// Drops the listeners and nodes of an earlier call before it looks for new ones, so a repeated
// call does not leave a button that answers one tap twice. Without an island, or without its
// button root, the list stays empty.
void AttackIslandManager::SetUpAttackButtons() {
    for (auto& b : _buttonNodes)
        if (IslandTargetButton* button = b.Get())
            button->OnClickEvent.RemoveAllListeners();
    _buttonNodes.clear();
    Node* island = IslandObject();
    Node* root = island ? island->Find("attack_btns") : nullptr;
    if (island && !root)
        Log::Error(kTag, "InitIsland(): the island has no attack buttons");
    if (!root)
        return;
    for (size_t i = 0; i < root->childCount(); ++i) {
        auto* button = root->GetChild(i)->GetComponent<IslandTargetButton>();
        if (!button)
            continue;
        button->OnClickEvent.AddListener([this](int32_t index) { OnAttack(index); });
        _buttonNodes.emplace_back(button);
    }
}

void AttackIslandManager::ShowAttackButtons(bool show) {
    // Recorded apart from the nodes, since OnAttack checks this flag and not what is active on the
    // screen.
    _buttonsShown = show;
    for (auto& b : _buttonNodes) {
        IslandTargetButton* button = b.Get();
        if (!button)
            continue;
        const int32_t t = button->Index;
        // The index is set on the button itself, so it is checked before it is used in the array;
        // a button outside the range stays hidden.
        const bool attackable = t >= 0 && t < static_cast<int32_t>(IslandData::kBuildingCount) &&
                                _buttons[static_cast<size_t>(t)];
        button->node().SetActive(show && attackable);
    }
}

IslandTargetButton* AttackIslandManager::AttackButton(int32_t buildingType) const {
    for (const auto& b : _buttonNodes)
        if (IslandTargetButton* button = b.Get(); button && button->Index == buildingType)
            return button;
    return nullptr;
}

void AttackIslandManager::OnShow() {
    Log::Info(kTag, "OnShow(): attacking " + TargetName() + ", buttons " +
                        IslandHelper::GetBuildingAttackStatusStr(&_islandData));
    // The panel keeps this function, so it holds a handle and does nothing once the manager is
    // gone.
    AttackPanelController::SwitchTarget onSwitch = [handle = Handle<AttackIslandManager>(this)](
                                                       const TargetInfo& target, TargetType type) {
        if (AttackIslandManager* self = handle.Get())
            self->OnSwitchTarget(target, type);
    };
    std::optional<HPlayer> origin = _originTargetInfo ? _originTargetInfo->target : std::nullopt;
    if (_targetInfo)
        if (auto* panel = UIManager::Instance().OpenPanel<AttackPanelController>(
                {*_targetInfo, onSwitch, origin.value_or(HPlayer{}), this}))
            _attackPanel = Handle<AttackPanelController>(panel);
    if (AttackAnimController* anim = AttackAnimController::Create(node()))
        _attackAnim = Handle<AttackAnimController>(anim);
    LogManager::LogBeginner("attack", "enter");
    // Comes last, as it points at buttons that are already active.
    CheckGuide();
}

// Does nothing once both lessons are finished. Each match overwrites the one before, so the last
// wins: with buttons 0, 1 and 3 shown and only building 1 damaged, the hand goes to 1; with none
// damaged it goes to 3.
void AttackIslandManager::CheckGuide() {
    if (GuideUtil::IsGuideFinished(GuideStep::Attack) &&
        GuideUtil::IsGuideFinished(GuideStep::Attack2))
        return;
    IslandTargetButton* target = nullptr;
    IslandTargetButton* lastShown = nullptr;
    for (const auto& b : _buttonNodes) {
        IslandTargetButton* button = b.Get();
        if (!button || !button->node().activeSelf())
            continue;
        lastShown = button;
        const BuildingData* building = _islandData.GetBuildingData(button->Index);
        if (building && building->Attackable && building->Damaged)
            target = button;
    }
    if (!target)
        target = lastShown;
    if (target)
        UIGuider::Instance().WeakGuide(target->node());
}

// Finishes at most one lesson per call, the first before the second. The state kept here tells
// OnExit which closing entry to log.
void AttackIslandManager::FinishGuide() {
    if (!GuideUtil::IsGuideFinished(GuideStep::Attack)) {
        GuideUtil::SetGuideFinished(GuideStep::Attack);
        LogManager::LogNewbie("attack1");
        _guidingState = 1;
        UIGuider::Instance().Hide();
    } else if (!GuideUtil::IsGuideFinished(GuideStep::Attack2)) {
        GuideUtil::SetGuideFinished(GuideStep::Attack2);
        LogManager::LogNewbie("attack2");
        _guidingState = 2;
        UIGuider::Instance().Hide();
    }
}

void AttackIslandManager::OnAttack(int32_t buildingType) {
    FinishGuide();
    if (_state == State::Waiting || _state == State::Responded)
        return;  // one attack per scene
    // The method is public and can be called without a visible button, so it checks the type and
    // the flag itself.
    if (!_buttonsShown || buildingType < 0 ||
        buildingType >= static_cast<int32_t>(IslandData::kBuildingCount) ||
        !_buttons[static_cast<size_t>(buildingType)])
        return;
    if (!_targetInfo || !_targetInfo->target)
        return;
    ShowAttackButtons(false);
    // The screen stays locked through the request and the animations. A timeout, GiveButtonsBack,
    // Finish, or Release during the wait unlocks it again.
    UIManager::Instance().ForbidInteract(true);
    // Kept for the reply, which is handled later and needs the building for its button, its data
    // and the analytics.
    _attackingType = buildingType;
    QKC2SAttack request;
    request.targetId = _targetInfo->target->_id;
    request.buildingType = buildingType;
    request.islandId = _islandData.Id;
    request.bet = HProfileManager::Instance().Bet();
    // OnAttackResponse compares the reply's number with this same counter.
    request.seq = ProtocolSequencer::AttackSeq();
    request.revenge = targetType == TargetType::Revenge ? 1 : 0;
    Log::Info(kTag, "OnAttack(): " + BuildingTypeName(buildingType) + " of " + TargetId() + ", " +
                        TargetTypeName(targetType) + " target");
    SendRequest(
        request, "QKS2CAttack",
        [this](const NetManager::S2CPtr& reply) {
            // The cast gives null for a reply of another type, and OnAttackResponse treats that as
            // a failed request.
            OnAttackResponse(std::dynamic_pointer_cast<QKS2CAttack>(reply));
        },
        [this] { OnAttackTimeout(); }, true);
    LogManager::LogBeginner("attack", "click_building");
}

void AttackIslandManager::OnSwitchTarget(const TargetInfo& target, TargetType type) {
    const std::string newId = target.target ? target.target->_id : std::string();
    if (newId == TargetId())
        return;
    targetType = type;
    Log::Info(kTag, "OnSwitchTarget(): " + TargetTypeName(type) + " target " + newId);
    // An earlier switch is still loading. Its loader is released and its waiting sign taken down,
    // so that each sign shown below is matched by one hide.
    if (TargetIslandLoader* pending = _switchLoader.Get()) {
        pending->Release();
        NetUi::Current().HideNetWaiting();
    }
    // A target without island data has nothing to load, so it is set at once and the method ends
    // here.
    if (!target.island) {
        initWithTarget(target, nullptr);
        if (AttackPanelController* panel = _attackPanel.Get())
            panel->RefreshTarget(target);
        return;
    }
    // The new target's island comes from its bundle, fetched first where the cache lacks it,
    // and replaces the one shown; the first target of the visit stays.
    TargetIslandLoader& loader = TargetIslandLoader::Create();
    // Stored before the load starts, because the callback finds the loader through this handle.
    _switchLoader = Handle<TargetIslandLoader>(&loader);
    NetUi::Current().ShowNetWaiting();
    loader.LoadTargetIsland(*target.island, true, _guard.Guard([this, target] {
        NetUi::Current().HideNetWaiting();
        TargetIslandLoader* loaded = _switchLoader.Get();
        // Reset before the island is set up: Switching turns false, and a later switch or Release
        // no longer releases a loader that has been handed on.
        _switchLoader.Reset();
        if (!loaded)
            return;
        initWithTarget(target, loaded, nullptr);
        if (AttackPanelController* panel = _attackPanel.Get())
            panel->RefreshTarget(target);
    }));
}

void AttackIslandManager::OnAttackTimeout() {
    UIManager::Instance().ForbidInteract(false);
    // Timeout is not one of the states that OnAttack turns away, so the next tap sends a new
    // request.
    _state = State::Timeout;
    ShowAttackButtons(true);
    // The player may tap again.
    NetUi::Current().ShowNotice(kNoticeTimeout, nullptr, 0);
}

void AttackIslandManager::GiveButtonsBack() {
    ShowAttackButtons(true);
    UIManager::Instance().ForbidInteract(false);
    _state = State::None;
}

// Checks come first, and each failure gives the buttons back before anything is credited. After
// that the coins are added and the state is set before the animation starts, so the reward does
// not depend on the animation being played to its end.
void AttackIslandManager::OnAttackResponse(const std::shared_ptr<QKS2CAttack>& reply) {
    if (!reply) {
        Log::Error(kTag, "OnAttackResponse(): the reply is not an attack reply");
        GiveButtonsBack();
        return;
    }
    // With the counter at 7, a reply numbered 6 is turned away, while 7 or higher goes on.
    if (reply->seq < ProtocolSequencer::AttackSeq()) {
        // This request's own reply came back stale: no other is coming, so waiting on would
        // leave the screen without buttons for good.
        Log::Error(kTag, "OnAttackResponse(): stale reply seq=" + std::to_string(reply->seq));
        GiveButtonsBack();
        return;
    }
    if (!reply->Succeed()) {
        GiveButtonsBack();
        Log::Error(kTag, "OnAttackResponse(): error code=" + std::to_string(reply->getErrorCode()));
        return;
    }
    if (!reply->activityList.empty())
        ActivityManager::Instance().updateActivitys(reply->activityList);
    const int64_t reward = CountOf(reply->attackReward);
    const int64_t extra = CountOf(reply->attackRewardExtra);
    const bool petUsed = reply->petSkillRet && reply->petSkillRet->skillUsed == 1;
    // The pet's reward counts only when its skill was used, even if the reply carries an amount.
    const int64_t pet = petUsed ? CountOf(reply->petAttackReward) : 0;
    const int64_t boom = CountOf(reply->boomReward);
    if (reply->petSkillRet && reply->petSkillRet->petLevelConfigList)
        TableManager::loadServerPetDataByPet(kAttackPetId,
                                             &*reply->petSkillRet->petLevelConfigList);
    int64_t sum = 0;
    // Nothing is credited unless the main reward is a positive number of coins; the other parts do
    // not count by themselves. For example, 100 + 20 extra + 30 pet + 50 boom gives 200, and a bet
    // of 3 credits 600.
    if (reply->attackReward && reply->attackReward->itemType == ItemType::Coin && reward > 0) {
        sum = reward + extra + pet + boom;
        _credited = sum * reply->bet;
        HProfileManager::Instance().AddCoins(_credited, "slot_attack");
    }
    // Logged before the impact callback sets the new level, so the building status is the one from
    // before the hit. The sum is the amount before the bet is applied.
    island::LogAttack(TargetTypeName(targetType), TargetId(), BuildingTypeName(_attackingType),
                      IslandHelper::GetBuildingFixStatusStr(&_islandData), reply->attackResult == 1,
                      sum, targetType == TargetType::Friends, targetType == TargetType::Revenge);
    ProtocolSequencer::AddSequence(ProtocolSequencer::ProtocolType::Attack);
    _state = State::Responded;

    if (AttackPanelController* panel = _attackPanel.Get())
        panel->HideTop();
    AttackAnimController* anim = _attackAnim.Get();
    IslandTargetButton* button = AttackButton(_attackingType);
    // The button gives the point to fire at. Without it or the animation, the flow goes straight
    // on, so the result is still shown and the screen unlocked.
    if (!anim || !button) {
        OnCannonFinished(reply);
        return;
    }
    anim->Fire(WorldPosition(button->node()), reply->attackResult == 1, reply->shieldByPet == 1,
               _guard.Guard([this, reply] {
                   // Looked up at the impact and not when the reply arrives, so no pointer into
                   // the island data is held during the flight.
                   BuildingData* b = _islandData.GetBuildingData(_attackingType);
                   if (!b)
                       return;
                   b->SetLevel(reply->buildingLevel);
                   // The hit building is drawn again at once: the player sees it damaged.
                   if (BuildingController* building = GetBuildingCtrl(_attackingType)) {
                       building->SetData(*b);
                       RefreshBuilding(*building);
                   }
               }),
               _guard.Guard([this, reply] { OnCannonFinished(reply); }));
}

// With the pet's skill used, its animation plays first, then its popup, and only then Finish;
// otherwise Finish follows at once.
void AttackIslandManager::OnCannonFinished(const std::shared_ptr<QKS2CAttack>& reply) {
    const bool petUsed = reply->petSkillRet && reply->petSkillRet->skillUsed == 1;
    if (!petUsed) {
        Finish(reply);
        return;
    }
    auto popup = _guard.Guard([this, reply] {
        // Finish can be reached from the popup or from the direct call after a popup that failed
        // to open. The wrapper is there so that it runs once, as a second run would show the
        // result again.
        auto finish = CallOnce(_guard.Guard([this, reply] { Finish(reply); }));
        if (!PetSkillOverController::createAndPopup(kAttackPetId, CountOf(reply->petAttackReward),
                                                    *reply->petSkillRet, Vector3{}, finish))
            finish();
    });
    // Without the animation object the popup opens directly, so the chain to Finish is not broken.
    if (AttackAnimController* anim = _attackAnim.Get())
        anim->ShowPetAttackAnim(popup);
    else
        popup();
}

// Builds the result for the card from the amounts before the bet, and passes the bet beside them.
// Coins are not credited here, as OnAttackResponse has done that.
void AttackIslandManager::Finish(const std::shared_ptr<QKS2CAttack>& reply) {
    const bool petUsed = reply->petSkillRet && reply->petSkillRet->skillUsed == 1;
    AttackRaidResult result;
    result.isAttack = true;
    result.succeeded = reply->attackResult == 1;
    const int64_t extra = CountOf(reply->attackRewardExtra);
    // The boom reward is left out of this total and passed separately, while the extra is both
    // inside it and given by itself. With 100 main, 20 extra, 30 pet and 50 boom, coins is 150,
    // extraCoins 20 and boomCoins 50.
    result.coins =
        CountOf(reply->attackReward) + (petUsed ? CountOf(reply->petAttackReward) : 0) + extra;
    result.extraCoins = extra;
    result.boomCoins = CountOf(reply->boomReward);
    result.bet = reply->bet;
    result.targetName = TargetName();
    // Unlocked before the result is shown, so that the player can act on it.
    UIManager::Instance().ForbidInteract(false);
    Log::Info(kTag, "Finish(): " + std::string(result.succeeded ? "destroyed" : "shielded") + ", " +
                        std::to_string(result.coins) + " coins per bet unit");
    if (AttackAnimController* anim = _attackAnim.Get())
        anim->node().SetActive(false);
    auto show = [this, result] { ShowResultThenExit(result); };
    // The panel gets the function that shows the result; without a panel it is called directly.
    if (AttackPanelController* panel = _attackPanel.Get())
        panel->OnAttackOver(show);
    else
        show();
}

// Logs the end of the lesson this scene played, if there was one, and closes the panel before the
// base class leaves the island.
void AttackIslandManager::OnExit() {
    if (_guidingState == 2)
        LogManager::LogNewbie("attack_ok2");
    else if (_guidingState == 1)
        LogManager::LogNewbie("attack_ok1");
    if (AttackPanelController* panel = _attackPanel.Get())
        panel->Close();
    _attackPanel.Reset();
    TargetIslandManagerBase::OnExit();
}

void AttackIslandManager::Release() {
    // A request is still open, so neither its reply nor its timeout can be relied on to lift the
    // lock set in OnAttack.
    if (_state == State::Waiting)
        UIManager::Instance().ForbidInteract(false);
    // The listeners capture a bare this, so they must be gone before the manager is.
    for (auto& b : _buttonNodes)
        if (IslandTargetButton* button = b.Get())
            button->OnClickEvent.RemoveAllListeners();
    _buttonNodes.clear();
    if (TargetIslandLoader* pending = _switchLoader.Get()) {
        pending->Release();
        NetUi::Current().HideNetWaiting();
    }
    // After OnExit the handle is already empty, so the panel is not closed a second time.
    if (AttackPanelController* panel = _attackPanel.Get())
        panel->Close();
    _attackPanel.Reset();
    TargetIslandManagerBase::Release();
}

}  // namespace tolvaro
