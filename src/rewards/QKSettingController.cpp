/*
 * Shows the player's sound, music and notification switches with the id, version and language, and
 * passes each press on to the manager that owns the setting. Init binds nodes and handlers, and
 * Open loads the notification flags and fills the labels. Each switch handler changes its setting
 * and then calls RefreshSwitches, which redraws all four.
 */
#include "rewards/QKSettingController.h"

#include <string>

#include "core/ClientVersion.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "profile/HProfileManager.h"
#include "profile/NotificationSettings.h"
#include "sdk/PlatformApps.h"
#include "social/FacebookManager.h"
#include "ui/AudioManager.h"
#include "ui/QKLocalePopupController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKSettingController";

// A switch is two nodes, one per state, and exactly one of them is active when both exist.
void ShowSwitch(const QKSettingController::Switch& s, bool on) {
    if (Node* n = s.on.Get())
        n->SetActive(on);
    if (Node* n = s.off.Get())
        n->SetActive(!on);
}

}  // namespace

QKSettingController* QKSettingController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKSettingController>();
}

void QKSettingController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    // "SoundToggle" gives the nodes "SoundToggle/On" and "SoundToggle/Off", so a prefab switch
    // needs both children under these names.
    auto bindSwitch = [&](const std::string& path) {
        return Switch{bind.Find(path + "/On"), bind.Find(path + "/Off")};
    };
    sound = bindSwitch("SoundToggle");
    music = bindSwitch("MusicToggle");
    noti1 = bindSwitch("Noti1Toggle");
    noti2 = bindSwitch("Noti2Toggle");
    idLabel = bind.Get<Text>("IdButton/Label");
    versionLabel = bind.Get<Text>("VersionLabel");
    languageText = bind.Get<Text>("LanguageButton/Label");
    Handle<QKSettingController> self(this);
    auto listen = [&](const char* path, void (QKSettingController::*handler)()) {
        BindClick(bind.Get<Button>(path), this, handler);
    };
    // A switch's press flips what it stands for; the toggle's own value is not the state.
    auto flip = [&](const char* path, void (QKSettingController::*handler)()) {
        // A toggle absent from the prefab is skipped. The listener holds a handle, so a press
        // arriving after the popup is gone does nothing.
        if (Toggle* t = bind.Get<Toggle>(path))
            t->onValueChanged.AddListener([self, handler](bool) {
                if (self)
                    (self.Get()->*handler)();
            });
    };
    flip("SoundToggle", &QKSettingController::onClickSound);
    flip("MusicToggle", &QKSettingController::onClickMusic);
    flip("Noti1Toggle", &QKSettingController::onClickNoti1);
    flip("Noti2Toggle", &QKSettingController::onClickNoti2);
    listen("LanguageButton", &QKSettingController::onClickLanguage);
    listen("PrivacyButton", &QKSettingController::onClickPrivacy);
    listen("LikeUsButton", &QKSettingController::onClickLikeUs);
    listen("CloseButton", &QKSettingController::Close);
}

void QKSettingController::Open(const Args& args) {
    UIPopupBase::Open(args);
    LogManager::logLikeShow("setting");
    // The two notification flags are read once per opening and then kept in the members. They must
    // be loaded before RefreshSwitches, which draws from them.
    noti1On = NotificationSettings::generalOn();
    noti2On = NotificationSettings::dailyBonusOn();
    RefreshSwitches();
    // HasInstance is asked first, so the manager is used only when it exists; with no manager or
    // no profile the label is blank.
    if (Text* id = idLabel.Get())
        id->text = HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile()
                       ? HProfileManager::Instance().Profile()._id
                       : std::string();
    // A version text "1.2.3" and a client number 45 would read "v1.2.3_45".
    if (Text* version = versionLabel.Get())
        version->text = LocaleManager::FormatText(
            "v{0}_{1}", {ClientVersionText(), std::to_string(kClientVersion)});
    if (Text* language = languageText.Get())
        language->text = LocaleManager::Instance().CurrentLanguageText();
}

// Sound and music are read back from AudioManager on each call, while the notification switches
// come from noti1On and noti2On. A handler therefore has to change its value before calling this.
void QKSettingController::RefreshSwitches() {
    AudioManager& audio = AudioManager::Instance();
    Log::Info(kTag, std::string("isSoundOn == ") + (audio.getSoundSwitch() ? "true" : "false"));
    ShowSwitch(sound, audio.getSoundSwitch());
    ShowSwitch(music, audio.getMusicSwitch());
    ShowSwitch(noti1, noti1On);
    ShowSwitch(noti2, noti2On);
}

// AudioManager holds the state and flips it itself, so no copy is kept here that could drift from
// it.
void QKSettingController::onClickSound() {
    AudioManager::Instance().switchSound();
    RefreshSwitches();
}

void QKSettingController::onClickMusic() {
    AudioManager::Instance().switchMusic();
    RefreshSwitches();
}

// The member is flipped first, and that one new value is both stored and drawn.
void QKSettingController::onClickNoti1() {
    noti1On = !noti1On;
    NotificationSettings::setGeneralOn(noti1On);
    RefreshSwitches();
}

// Works as onClickNoti1 does, but stores the daily bonus setting, so the two notification kinds
// switch independently.
void QKSettingController::onClickNoti2() {
    noti2On = !noti2On;
    NotificationSettings::setDailyBonusOn(noti2On);
    RefreshSwitches();
}

void QKSettingController::onClickLanguage() {
    QKLocalePopupController::createAndPopup();
}

void QKSettingController::onClickPrivacy() {
    sdk::PlatformApps::Instance().OpenURL(kPrivacyPolicyUrl);
}

// The click is logged under the same "setting" source as the show logged in Open, so the two can
// be matched.
void QKSettingController::onClickLikeUs() {
    LogManager::logLikeClick("setting");
    FacebookManager::Instance().openFbHomePage();
}

}  // namespace tolvaro
