/*
 * Gives slot code free functions that forward to the audio, UI, notice, profile and login
 * singletons, plus one shared set of scene-switch callbacks. The switch functions read those
 * callbacks at call time, so a replaced one takes effect on the next call.
 */
#include "slot/SlotServices.h"

#include "engine/Time.h"
#include "net/LoginManager.h"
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
        .Add("switchToAttack", switchToAttack)
        .Add("switchToRaid", switchToRaid);
}

namespace slot {

int PlayEffectSound(const std::string& name, bool loop) {
    return AudioManager::Instance().playEffectSound(name, loop);
}

void StopAudio(int id) {
    // Ids of zero or below are ignored, so a caller holding no sound may pass 0.
    if (id > 0)
        AudioManager::Instance().stopAudio(id);
}

void PlaySound(const std::string& name) {
    AudioManager::Instance().playSound(name);
}

void PlayMusic(const std::string& name, bool loop) {
    AudioManager::Instance().playMusic(name, {.loop = loop});
}

void ForbidInteract(bool forbid) {
    UIManager::Instance().ForbidInteract(forbid);
}

void ShowNotice(const std::string& title, const std::string& text) {
    NoticeController::Show(title, text);
}

void SetRaidTarget(const std::optional<TargetInfo>& target) {
    HProfileManager::Instance().setRaidTarget(target);
}

std::optional<TargetInfo> RaidTarget() {
    // An empty result can therefore mean that no profile manager exists yet.
    if (!HProfileManager::HasInstance())
        return std::nullopt;
    return HProfileManager::Instance().raidTarget();
}

void SwitchToAttack(const TargetInfo& target) {
    // An unset callback makes the call a silent no-op.
    if (const auto& attack = slotServices().switchToAttack)
        attack(target);
}

void SwitchToRaid() {
    if (const auto& raid = slotServices().switchToRaid)
        raid();
}

int64_t ServerNowMs() {
    // Until a first login Time::nowMs() stands in, so times taken before and after it may not be
    // comparable.
    if (LoginManager::HasInstance() && LoginManager::Instance().HasLoginOnce())
        return LoginManager::Instance().getServerTime();
    return Time::nowMs();
}

}  // namespace slot
}  // namespace tolvaro
