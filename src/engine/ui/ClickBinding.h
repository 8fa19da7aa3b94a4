#pragma once

#include <concepts>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Binding a button's click to the screen or cell that owns it. The listener holds the owner's
// Handle, not the owner: a click after the owner is destroyed does nothing, and so does one
// whose earlier listener destroyed the owner during the same click.
//
// `action` is a member function of the owner taking nothing (&Screen::onClickClose), or any
// callable taking the owner ([k](Screen& s) { s.onClickBox(k); }). A null button binds nothing,
// so a part missing from a prefab costs its click and nothing else.
//
//   BindClick(bind.Get<Button>("CloseButton"), this, &QKMapController::Close);
//   BindClick(boxButton, this, [j](QKDailyBonusController& s) { s.onClickBox(j); });

template <class Action, class Owner>
concept ClickActionOf = std::derived_from<Owner, Object> && std::invocable<Action&, Owner&>;

// The click listener itself, for a widget event other than Button::onClick.
template <class Owner, ClickActionOf<Owner> Action>
std::function<void()> OwnerClick(Owner* owner, Action action) {
    return [self = Handle<Owner>(owner), action = std::move(action)]() mutable {
        if (Owner* alive = self.Get())
            std::invoke(action, *alive);
    };
}

// For as long as the button lives: a screen's own buttons.
template <class Owner, ClickActionOf<Owner> Action>
void BindClick(Button& button, Owner* owner, Action action) {
    button.onClick.AddListener(OwnerClick(owner, std::move(action)));
}

template <class Owner, ClickActionOf<Owner> Action>
void BindClick(Button* button, Owner* owner, Action action) {
    if (button != nullptr)
        BindClick(*button, owner, std::move(action));
}

template <class Owner, ClickActionOf<Owner> Action>
void BindClick(const Handle<Button>& button, Owner* owner, Action action) {
    BindClick(button.Get(), owner, std::move(action));
}

// The button at `path` under `root`, or on `root` itself for an empty path.
template <class Owner, ClickActionOf<Owner> Action>
void BindClick(Node& root, std::string_view path, Owner* owner, Action action) {
    Node* node = path.empty() ? &root : root.Find(path);
    BindClick(node ? node->GetComponent<Button>() : nullptr, owner, std::move(action));
}

// Until the returned connection ends (or the button goes first): a button the owner does not
// own, such as a shared HUD button. A null button gives an empty connection.
template <class Owner, ClickActionOf<Owner> Action>
[[nodiscard]] ScopedConnection ConnectClick(Button* button, Owner* owner, Action action) {
    if (button == nullptr)
        return {};
    return button->onClick.Connect(OwnerClick(owner, std::move(action)));
}

}  // namespace tolvaro
