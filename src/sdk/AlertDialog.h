#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/CallLog.h"

namespace tolvaro::sdk {

struct AlertButton {
    std::string title;
    int kind = 0;  // AlertDialog::BUTTON_POSITIVE or BUTTON_NEUTRAL
    std::function<void()> onClick;
};

// Stand-in for the platform's native alert dialog: one dialog on screen at a time; a button
// press dismisses it and runs the button's handler on the next frame, as the platform does.
class AlertDialog {
  public:
    static constexpr int BUTTON_POSITIVE = -1;
    static constexpr int BUTTON_NEUTRAL = -3;

    struct Shown {
        std::string title;
        std::string message;
        std::vector<AlertButton> buttons;
    };

    static AlertDialog& Instance();

    // Records "AlertDialog"/"Show" with the title, the message and the button titles.
    void Show(std::string title, std::string message, std::vector<AlertButton> buttons);
    const std::optional<Shown>& Showing() const { return _showing; }

    // The player presses the button of that kind on the dialog now showing. False when there
    // is no such button.
    bool Press(int kind);

    const CallLog& Calls() const { return _calls; }
    void Reset();

  private:
    std::optional<Shown> _showing;
    CallLog _calls;
};

}  // namespace tolvaro::sdk
