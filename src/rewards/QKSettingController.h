#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Widgets.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

// The settings: sound and music (the audio service's switches), the two notification switches
// (kept on the device and applied to what is scheduled), the player id, the client version,
// the language popup, the privacy policy and the fan page. Main thread only.
class QKSettingController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKSettingController";
    // Opened in the system browser; a build setting of the maker's.
    static constexpr const char* kPrivacyPolicyUrl = "http://127.0.0.1/privacy-policy.html";

    // An on and an off image per switch.
    struct Switch {
        Handle<Node> on, off;
    };

    Switch sound, music, noti1, noti2;
    Handle<Text> idLabel, versionLabel, languageText;
    bool noti1On = true;
    bool noti2On = true;

    static QKSettingController* createAndPopup();

    void Init(const Args& args) override;
    void Open(const Args& args) override;

    void onClickSound();
    void onClickMusic();
    void onClickNoti1();
    void onClickNoti2();
    void onClickLanguage();
    void onClickPrivacy();
    void onClickLikeUs();

  private:
    void RefreshSwitches();
};

}  // namespace tolvaro
