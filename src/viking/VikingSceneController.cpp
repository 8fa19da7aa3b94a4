/*
 * Connects the parts of the viking scene: top bar, spin button, spin layer and slot panel. OnShow
 * sets up the first three, while the panel arrives later with the slot template. Spin results come
 * in as an event and are counted up on the panel, and the wheel and progress animations lead to
 * VikingSlotAnimEnd. Leaving needs a slot in its ready state; when the event ends in mid-spin, a
 * flag is kept for onSpinSettled to act on.
 */
#include "viking/VikingSceneController.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/SceneSwitcher.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "model/HSpinResult.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "viking/VikingQuestActivity.h"
#include "viking/VikingQuestTopController.h"
#include "viking/VikingSlotOperationController.h"
#include "viking/VikingSlotOperationHelper.h"
#include "viking/VikingSpinButton.h"
#include "viking/VikingSpinLayer.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingSceneController";

}  // namespace

void VikingSceneController::OnShow(Node& sceneGo, int32_t id) {
    _activityId = id;
    VikingQuestActivity* event = VikingQuestActivity::getVikingQuestActivity(id);
    vikingTopUIController = VikingQuestTopController::createAndPop();
    if (VikingQuestTopController* top = vikingTopUIController.Get()) {
        // The bar needs the id and this scene before its first refresh, which looks the event up
        // at once.
        top->setController(id, this);
        top->refreshUI();
    }
    if (Node* btn = sceneGo.Find("SpinBtn")) {
        _spinBtn = btn->GetComponent<VikingSpinButton>();
        if (!_spinBtn)
            _spinBtn = &btn->AddComponent<VikingSpinButton>();
        if (event) {
            const std::string& name = event->getActivityName();
            // Without a matching event sprite the image keeps the one from the template.
            if (Image* normal = _spinBtn->spinButtonNormal.Get())
                if (auto sprite = event->getSpriteByName(name + "_spin_button_normal"))
                    normal->sprite = *sprite;
            if (Image* pressed = _spinBtn->spinButtonPressed.Get())
                if (auto sprite = event->getSpriteByName(name + "_spin_button_click"))
                    pressed->sprite = *sprite;
        }
    }
    _slotNode = sceneGo.Find("slotNode");
    _backgroundNode = sceneGo.Find("backgroundNode");
    _frontNode = sceneGo.Find("frontNode");
    if (Node* layerNode = sceneGo.Find("VikingSpinLayer")) {
        _spinController = layerNode->GetComponent<VikingSpinLayer>();
        if (VikingSpinLayer* layer = _spinController.Get()) {
            layer->init(id, this);
            layer->SetSpinButton(_spinBtn.Get());
        }
    }
    if (!_spinController)
        Log::Error(kTag, "OnShow(): the scene has no VikingSpinLayer");
}

// Puts the slot panel on the helper's own node, reusing one already there. Must follow OnShow,
// which sets the _activityId passed on here.
void VikingSceneController::setVikingSlotOperationHelper(VikingSlotOperationHelper& helper) {
    VikingSlotOperationController* panel =
        helper.node().GetComponent<VikingSlotOperationController>();
    if (!panel)
        panel = &helper.node().AddComponent<VikingSlotOperationController>();
    _slotController = panel;
    panel->setHelper(helper);
    panel->init(_activityId, this);
}

void VikingSceneController::Start() {
    _connections += EventManager::Instance().AddListener(
        EventManager::Keys::ShowQuestSpinResult, this, &VikingSceneController::ShowSpinResult);
}

void VikingSceneController::OnDestroy() {
    tweener.Kill();
    _connections.Clear();
    // Repeated from Release, so that a node destroyed by another route also stops being the scene
    // guard.
    Unregister();
}

bool VikingSceneController::canLeaveScene() {
    VikingSpinLayer* layer = _spinController.Get();
    if (!layer)
        return true;
    // Auto spin is stopped even when the answer is no, so that a later call can succeed once the
    // running spin is over. A scene without a spin layer can be left at once.
    if (layer->isAutoSpin())
        layer->StopAutoSpin();
    return layer->getSlotState() == HSlotState::ready;
}

bool VikingSceneController::canChangeBet() const {
    VikingSpinLayer* layer = _spinController.Get();
    // Unlike canLeaveScene, this only looks and leaves a running auto spin alone.
    return !layer || (!layer->isAutoSpin() && layer->getSlotState() == HSlotState::ready);
}

void VikingSceneController::showProgressAnim() {
    // Fired directly when there is no panel, so that listeners waiting for the end are not left
    // hanging.
    auto end = [] { EventManager::Instance().TriggerEvent(EventManager::Keys::VikingSlotAnimEnd); };
    if (VikingSlotOperationController* panel = _slotController.Get())
        panel->showProgressAnim(end);
    else
        end();
}

void VikingSceneController::showWheelAnim(int32_t gridIndex, int64_t bet, int32_t winRate,
                                          std::optional<int64_t> coins) {
    Handle<VikingSceneController> self(this);
    // Runs after the wheel has shown its win. The coins are checked even if the scene has gone by
    // then, and in that case the end event is fired here because no progress animation can follow.
    auto after = [self, coins] {
        HProfileManager::Instance().checkCoins(coins);
        if (auto* scene = self.Get())
            scene->showProgressAnim();
        else
            EventManager::Instance().TriggerEvent(EventManager::Keys::VikingSlotAnimEnd);
    };
    if (VikingSlotOperationController* panel = _slotController.Get()) {
        panel->onGetRewardIndex(gridIndex, bet, winRate, after);
        return;
    }
    // Without a panel the win is booked here. The rate is in percent: a bet of 2000 at 150 gives
    // 2000 * 150 / 100 = 3000. Integer division drops the fraction, so a bet of 5 gives 7.
    HProfileManager::Instance().AddCoins(bet * winRate / 100, "");
    after();
}

void VikingSceneController::showOver() {
    if (VikingSlotOperationController* panel = _slotController.Get())
        panel->checkEnter();
}

void VikingSceneController::refreshRaidProtect() {
    if (VikingQuestTopController* top = vikingTopUIController.Get())
        top->refreshRaidProtect();
}

Node* VikingSceneController::infoButton() const {
    VikingQuestTopController* top = vikingTopUIController.Get();
    return top ? top->infoButton() : nullptr;
}

void VikingSceneController::leaveWhenSettled() {
    if (_leaving)
        return;
    // The top bar asks again each second after the event's end. During a spin the wish is kept in
    // _leaveWhenSettled, and either onSpinSettled or the next request made in the ready state
    // switches back, whichever comes first.
    if (canLeaveScene()) {
        SwitchBackOnce();
        return;
    }
    _leaveWhenSettled = true;
}

void VikingSceneController::onSpinSettled() {
    if (_leaveWhenSettled)
        SwitchBackOnce();
}

void VikingSceneController::SwitchBackOnce() {
    if (_leaving)
        return;
    // Set before SwitchBack, so that requests arriving during or after the switch do nothing.
    _leaving = true;
    _leaveWhenSettled = false;
    if (VikingSpinLayer* layer = _spinController.Get())
        layer->StopAutoSpin();
    if (SceneSwitcher* switcher = SceneSwitcher::Current())
        switcher->SwitchBack();
}

void VikingSceneController::ShowSpinResult(IEventParam* param) {
    auto* win = dynamic_cast<SpinResultEventParam*>(param);
    VikingSlotOperationController* panel = _slotController.Get();
    // A parameter that is not a spin result means a reset: the count-up stops, the text is cleared
    // and the turntable goes back.
    if (!win) {
        tweener.Kill();
        if (panel) {
            panel->SetSpinResult("");
            panel->resetTurntable();
        }
        return;
    }
    showResultEffect(win->coinValue, win->coinBoomValue > 0);
}

void VikingSceneController::showResultEffect(int64_t coinValue, bool big) {
    tweener.Kill(true);
    if (!big)
        AudioManager::Instance().playSound("coin_update");
    Handle<VikingSceneController> self(this);
    auto show = [self](int64_t value) {
        if (auto* scene = self.Get())
            if (VikingSlotOperationController* panel = scene->_slotController.Get())
                panel->SetSpinResult(Util::toThreeParts(value));
    };
    // The count runs on doubles and rounds each step, so 1234.6 shows as 1235. The completion
    // callback writes coinValue itself, which makes the final figure exact. Both go through the
    // handle, since the scene may be gone by then.
    tweener = Tween::To(
        this, 0, static_cast<double>(coinValue), big ? kBigCountUpSeconds : kCountUpSeconds,
        [show](double v) { show(static_cast<int64_t>(std::llround(v))); }, Ease::Linear,
        [show, coinValue] { show(coinValue); }, [self] { return static_cast<bool>(self); });
}

void VikingSceneController::Release() {
    Unregister();
    if (VikingQuestTopController* top = vikingTopUIController.Get()) {
        // The icons are destroyed while the bar still exists, then the bar is closed; the
        // controller's own node goes last.
        top->release();
        top->Close();
    }
    vikingTopUIController.Reset();
    Node::Destroy(node());
}

}  // namespace tolvaro
