#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/NetUi.h"

namespace tolvaro {

class NetWaitingController;

// What the connection and login code shows, on the game's screens: the waiting overlay over
// every layer, the notice dialog with the code's localised text, and the network notice.
class GameNetUi : public NetUi {
  public:
    // Makes this the connection code's UI (start-up calls it once the UI manager can run).
    static void Install();

    void ShowNetWaiting() override;
    void HideNetWaiting() override;
    void ShowNotice(int errorCode, std::function<void()> onYes, int countdownSeconds) override;
    void ShowNoticeText(const std::string& text, std::function<void()> onYes,
                        int countdownSeconds) override;
    void ShowNetNotice(int errorCode, std::function<void()> onYes, bool needClose) override;

    // The overlay of the UI root, made on first use.
    static NetWaitingController& Overlay();
};

}  // namespace tolvaro
