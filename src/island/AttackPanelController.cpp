/*
 * Turns the argument list of the attack screen into widget state and guards the way to the target
 * list. Open() stores the arguments and then calls Init(), which looks the widgets up by path and
 * fills them, so the other methods have nothing to act on before it. Widgets are kept as handles
 * and tested before use, so a template without one of them leaves that part out. Both buttons end
 * in OpenTargetSwitch(), which passes the stored switch action, origin player and manager on to
 * the popup.
 */
#include "island/AttackPanelController.h"

#include "core/LocaleManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "island/QKAttackChangeController.h"
#include "profile/HProfileManager.h"
#include "ui/GuideUtil.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "AttackPanelController";
// Static lifetime lets NameText() return a reference even when there is no text widget.
const std::string kEmpty;
}  // namespace

void AttackPanelController::Open(const Args& args) {
    UIPanelBase::Open(args);
    if (args.size() < 3) {
        Log::Error(kTag, "Open(): wrong args");
        return;
    }
    _targetInfo = ArgAt<TargetInfo>(args, 0);
    _onSwitchTarget = ArgAt<SwitchTarget>(args, 1).value_or(nullptr);
    _originTarget = ArgAt<HPlayer>(args, 2);
    // The size check above covers the first three arguments; the manager may be absent, and then
    // OpenTargetSwitch() skips its request-state check.
    if (auto* manager = ArgAt<AttackIslandManager*>(args, 3).value_or(nullptr))
        _manager = Handle<AttackIslandManager>(manager);
    Init();
}

void AttackPanelController::Init() {
    NodeBinder bind(node(), loader().PrefabName);
    _underAttack = Handle<Animator>(bind.Get<Animator>("UnderAttack"));
    _name = Handle<Text>(bind.Get<Text>("UnderAttack/Name"));
    _betNode = Handle<Node>(bind.Find("Bet"));
    _betText = Handle<Text>(bind.Get<Text>("Bet/Text"));
    _result = Handle<Node>(bind.Find("Result"));
    BindClick(bind.Get<Button>("Friends"), this, &AttackPanelController::OnFriends);
    BindClick(bind.Get<Button>("Revenge"), this, &AttackPanelController::OnRevenge);
    if (_underAttack)
        _underAttack->node().SetActive(true);
    if (_targetInfo)
        RefreshTarget(*_targetInfo);
    if (_result)
        _result->SetActive(false);
    // The bet is read once here, so a later change of the profile's bet does not reach the badge.
    // A bet of 3 shows the badge with 3 formatted in; a bet of 1 hides it and leaves its text
    // alone.
    _bet = HProfileManager::Instance().Bet();
    if (_betNode)
        _betNode->SetActive(_bet > 1);
    if (_betText && _bet > 1)
        _betText->text = LocaleManager::LFormat("common_winx", _bet);
}

void AttackPanelController::RefreshTarget(const TargetInfo& target) {
    _targetInfo = target;
    if (_name)
        _name->text = LocaleManager::LFormat("attack_user_island",
                                             target.target ? target.target->name : std::string());
}

void AttackPanelController::HideTop() {
    if (_underAttack)
        _underAttack->SetTrigger("hide");
}

void AttackPanelController::OnAttackOver(const std::function<void()>& showResult) {
    // Init() hid this node; it is activated before the callback so that the card has a visible
    // place to open in.
    if (_result)
        _result->SetActive(true);
    if (showResult)
        showResult();
}

void AttackPanelController::OnFriends() {
    OpenTargetSwitch(false);
}

void AttackPanelController::OnRevenge() {
    OpenTargetSwitch(true);
}

void AttackPanelController::OpenTargetSwitch(bool revenge) {
    if (!GuideUtil::IsGuideFinished(GuideStep::Attack2))
        return;
    // None and Timeout are the states that still allow a switch, so a request that timed out gives
    // the player the choice again.
    AttackIslandManager* manager = _manager.Get();
    // One attack per scene: once it is on its way the target stays.
    if (manager && manager->RequestState() != TargetIslandManagerBase::State::None &&
        manager->RequestState() != TargetIslandManagerBase::State::Timeout)
        return;
    Log::Info(kTag,
              std::string(revenge ? "OnRevenge()" : "OnFriends()") + ": the target list opens");
    QKAttackChangeController::SwitchAction action = _onSwitchTarget;
    // The order of these arguments is what the popup receives: revenge flag, switch action, origin
    // player, manager. An absent origin player is sent as a default HPlayer.
    UIManager::Instance().OpenPopup<QKAttackChangeController>(
        {revenge, action, _originTarget.value_or(HPlayer{}), manager});
}

// The reference points into the text widget, so a caller that keeps the name longer than the
// widget lives must copy it.
const std::string& AttackPanelController::NameText() const {
    return _name ? _name->text : kEmpty;
}

bool AttackPanelController::BetShown() const {
    return _betNode && _betNode->activeSelf();
}

}  // namespace tolvaro
