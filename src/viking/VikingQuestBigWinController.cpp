/*
 * Plays the big-win sequence as a chain of one-shot timers: Open() prepares the effects and blocks
 * input, Fly() starts the coins' flight, and Finish() cleans up and closes. _step holds the timer
 * of the current stage, so one Cancel() stops the chain wherever it stands. DestroySelf() also
 * handles an early end, undoing what Finish() has not yet undone, and runs the callback last.
 */
#include "viking/VikingQuestBigWinController.h"

#include <utility>

#include "core/DeviceHelper.h"
#include "engine/ui/Widgets.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {

VikingQuestBigWinController* VikingQuestBigWinController::createAndPopup(
    const std::string& templatePath, std::function<void()> callback) {
    // The callback is dropped without being run here, so a caller that waits for it must act on
    // the null result.
    if (templatePath.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, templatePath);
    return UIManager::Instance().OpenTips<VikingQuestBigWinController>(Args{std::move(callback)});
}

void VikingQuestBigWinController::Open(const Args& args) {
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    UITipsBase::Open(args);
    flyCoinPosX = DeviceHelper::Instance().IsPad() ? kPadFlyCoinPosX : 0;
    float coinY = 0;
    if (Component* hud = UIManager::Instance().topUIController.Get())
        if (Node* coins = hud->node().Find("CoinNode"))
            coinY = WorldPosition(*coins).y;
    // Scales the HUD height by 100 and starts the flight 1,160 below it: a coinY of 9 gives -260.
    // Without a HUD or its CoinNode the result is -1,160.
    flyCoinPosY = coinY * 100 - flyDistance;
    AudioManager::Instance().playSound("big_win");
    UIManager::Instance().ForbidInteract(true);
    // Remembers that this overlay holds the block, so that Finish() and DestroySelf() lift it once
    // between them.
    _blocked = true;
    EffectManager& effects = EffectManager::Instance();
    Node* effectNode = node().Find("effectNode");
    if (!effectNode)
        effectNode = &node();
    coinFloatObj = effects.getEffectObject("Effect/Prefab/wheel_coin_float", effectNode);
    coinFlyObj = effects.getEffectObject("Effect/Prefab/wheel_coin_fly", effectNode);
    for (Node* n : {coinFloatObj.Get(), coinFlyObj.Get()})
        if (n)
            n->SetActive(false);
    // The timers hold a handle instead of this, so a step that fires after the overlay has gone
    // finds null and stops.
    Handle<VikingQuestBigWinController> self(this);
    _step = Timer::Delay(0.55, [self] {
        auto* tip = self.Get();
        if (!tip)
            return;
        tip->fireworksObj = EffectManager::Instance().getEffectObject("Effect/Prefab/yanhua");
        if (Node* fireworks = tip->fireworksObj.Get())
            fireworks->transform().position = {0, -5.77f, 0};
        if (Node* coins = tip->coinFloatObj.Get()) {
            coins->SetActive(true);
            coins->transform().position = {0, floatCoinAppearY, 1};
        }
        tip->floatCoinAudio = AudioManager::Instance().playEffectSound("wheel_coin_floating", true);
        // Counts from the 0.55 s already spent: 3.05 - 0.55 leaves 2.5 s until Fly().
        tip->_step = Timer::Delay(kRiseSeconds - 0.55, [self] {
            if (auto* t = self.Get())
                t->Fly();
        });
    });
}

void VikingQuestBigWinController::Fly() {
    if (Node* fireworks = fireworksObj.Get())
        fireworks->SetActive(false);
    if (Node* coins = coinFlyObj.Get()) {
        coins->SetActive(true);
        coins->transform().position = {flyCoinPosX, flyCoinPosY, 1};
    }
    AudioManager::Instance().stopAudio(floatCoinAudio);
    // Marks the sound as stopped, so DestroySelf() does not stop it again.
    floatCoinAudio = -1;
    AudioManager::Instance().playSound("wheel_coin_fly");
    Handle<VikingQuestBigWinController> self(this);
    _step = Timer::Delay(kFlySeconds, [self] {
        if (auto* tip = self.Get())
            tip->Finish();
    });
}

void VikingQuestBigWinController::Finish() {
    for (Node* n : {coinFloatObj.Get(), coinFlyObj.Get(), fireworksObj.Get()})
        if (n)
            Node::Destroy(*n);
    if (_blocked)
        UIManager::Instance().ForbidInteract(false);
    _blocked = false;
    Close();
}

void VikingQuestBigWinController::DestroySelf() {
    // Read before the base call, which changes the state; a repeated call then stops below and
    // cannot run the callback twice.
    const bool once = !IsDestroyed();
    UITipsBase::DestroySelf();
    if (!once)
        return;
    _step.Cancel();
    // The fireworks were requested without a parent node, unlike the coin effects, so they are
    // removed explicitly.
    if (Node* fireworks = fireworksObj.Get())
        Node::Destroy(*fireworks);
    if (_blocked && UIManager::HasInstance())
        UIManager::Instance().ForbidInteract(false);
    _blocked = false;
    if (floatCoinAudio >= 0 && AudioManager::HasInstance())
        AudioManager::Instance().stopAudio(floatCoinAudio);
    if (auto callback = std::move(closeCallback))
        callback();
}

}  // namespace tolvaro
