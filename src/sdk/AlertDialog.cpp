/*
 * Holds the dialog between Show, which logs and stores it, and Press, which looks up a button by
 * kind, empties the slot and posts the handler to the engine.
 */
#include "sdk/AlertDialog.h"

#include "engine/Engine.h"

namespace tolvaro::sdk {

AlertDialog& AlertDialog::Instance() {
    static AlertDialog instance;
    return instance;
}

void AlertDialog::Show(std::string title, std::string message, std::vector<AlertButton> buttons) {
    boost::json::array titles;
    for (const auto& b : buttons)
        titles.push_back(boost::json::object{{"title", b.title}, {"kind", b.kind}});
    // Logged first, because the next statement moves the strings away.
    _calls.Record("AlertDialog", "Show",
                  {{"title", title}, {"message", message}, {"buttons", std::move(titles)}});
    _showing = Shown{std::move(title), std::move(message), std::move(buttons)};
}

bool AlertDialog::Press(int kind) {
    if (!_showing)
        return false;
    for (auto& button : _showing->buttons) {
        if (button.kind != kind)
            continue;
        // Moved out before the reset, which destroys the button holding it.
        std::function<void()> onClick = std::move(button.onClick);
        _showing.reset();
        if (onClick)
            Engine::Instance().Post(std::move(onClick));
        return true;
    }
    // No match leaves the dialog showing.
    return false;
}

void AlertDialog::Reset() {
    _showing.reset();
    _calls.Clear();
}

}  // namespace tolvaro::sdk
