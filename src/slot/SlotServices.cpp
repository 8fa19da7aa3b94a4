#include "slot/SlotServices.h"

#include "core/app/GameManager.h"
#include "engine/Time.h"
#include "net/LoginManager.h"
#include "net/ProtocolSequencer.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {

SlotServices& slotServices() {
    static SlotServices services;
    return services;
}

HookTable SlotServices::Hooks() const {
    return HookTable::Of("SlotServices", *this)
        .Add("isGuideFinished", isGuideFinished)
        .Add("setGuideFinished", setGuideFinished)
        .Add("hideGuide", hideGuide)
        .Add("takeMoreBetHint", takeMoreBetHint)
        .Add("guideDialog", guideDialog)
        .Add("guideRect", guideRect)
        .Add("refreshTopGuide", refreshTopGuide)
        .Add("weakGuideSpin", weakGuideSpin)
        .Add("guideToSlotOver", guideToSlotOver)
        .Add("showLackSpinTips", showLackSpinTips)
        .Add("showAfterGuideReward", showAfterGuideReward)
        .Add("checkPetDefenseInSlot", checkPetDefenseInSlot)
        .Add("showAfterRaidPop", showAfterRaidPop)
        .Add("showAfterLoginPop", showAfterLoginPop)
        .Add("cacheBindFBReward", cacheBindFBReward)
        .Add("showSwitchIslandPopup", showSwitchIslandPopup)
        .Add("useActivityReel", useActivityReel)
        .Add("updateActivitys", updateActivitys)
        .Add("showNextValueChanged", showNextValueChanged)
        .Add("activitySymbolSprite", activitySymbolSprite)
        .Add("coinBoomRunning", coinBoomRunning)
        .Add("updateCostSpinTask", updateCostSpinTask)
        .Add("updateTriggerStore", updateTriggerStore)
        .Add("pushLogicScene", pushLogicScene)
        .Add("popLogicScene", popLogicScene)
        .Add("handleInviteLinkAfterGuide", handleInviteLinkAfterGuide)
        .Add("islandSlotSprite", islandSlotSprite);
}

namespace slot {

bool IsGuideFinished(int step) {
    auto& s = slotServices();
    return s.isGuideFinished ? s.isGuideFinished(step) : true;
}

void SetGuideFinished(int step) {
    if (auto& f = slotServices().setGuideFinished)
        f(step);
}

void HideGuide() {
    if (auto& f = slotServices().hideGuide)
        f();
}

int PlayEffectSound(const std::string& name, bool loop) {
    return AudioManager::Instance().playEffectSound(name, loop);
}

void StopAudio(int id) {
    if (id > 0)
        AudioManager::Instance().stopAudio(id);
}

void PlaySound(const std::string& name) {
    AudioManager::Instance().playSound(name);
}

void PlayMusic(const std::string& name, bool loop) {
    AudioManager::Instance().playMusic(name, loop, false);
}

void ForbidInteract(bool forbid) {
    UIManager::Instance().ForbidInteract(forbid);
}

void ShowNotice(const std::string& title, const std::string& text) {
    NoticeController::Show(title, text);
}

void SetRaidTarget(const std::optional<TargetInfo>& target) {
    GameManager::Instance()._raidTarget = target;
}

void SwitchToAttack(const TargetInfo& target) {
    GameManager::Instance().SwitchToAttack(target);
}

void SwitchToRaid() {
    GameManager::Instance().SwitchToRaid();
}

int64_t ServerNowMs() {
    if (LoginManager::HasInstance() && LoginManager::Instance().HasLoginOnce())
        return LoginManager::Instance().getServerTime();
    return Time::nowMs();
}

int GetSpinCount() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().profile)
        return 0;
    return HProfileManager::Instance().profile->spinCount + ProtocolSequencer::SpinSeq() - 1;
}

bool IsServerGuideFinish() {
    return GetSpinCount() > 17;
}

}  // namespace slot
}  // namespace tolvaro
