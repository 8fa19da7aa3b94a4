#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tolvaro {

// What the connection and login code shows the player: the waiting overlay, the notice dialogs
// and the update prompt. The UI layer installs its implementation; until then every call is
// only logged. Texts are named by error code (-200 time-out, -100 no internet, 90001 server
// disconnected, or a server code) and looked up by the implementation.
class NetUi {
  public:
    virtual ~NetUi() = default;

    // Reference-counted: every Show is paired with one Hide.
    virtual void ShowNetWaiting();
    virtual void HideNetWaiting();
    // The generic notice dialog with an empty title, the code's text and one button that runs
    // `onYes`; the button appears after `countdownSeconds` (0: at once).
    virtual void ShowNotice(int errorCode, std::function<void()> onYes, int countdownSeconds);
    // The same dialog with a text that is already localised (a download error).
    virtual void ShowNoticeText(const std::string& text, std::function<void()> onYes,
                                int countdownSeconds);
    // The top-most network notice; with `needClose` false its button leaves it open.
    virtual void ShowNetNotice(int errorCode, std::function<void()> onYes, bool needClose);
    // The dialog that sends the player to update the app.
    virtual void ShowUpdateVersion();

    static NetUi& Current();
    // Installs `ui` (null restores the logging default).
    static void Set(std::shared_ptr<NetUi> ui);
};

}  // namespace tolvaro
