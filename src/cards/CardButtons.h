#pragma once

#include <string_view>

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {

// Calls `handler` on `owner` when the button at `path` under `root` is clicked, for as long
// as the owner lives. A path without a button binds nothing.
template <class Owner>
void BindClick(Node& root, std::string_view path, Owner* owner, void (Owner::*handler)()) {
    Node* node = path.empty() ? &root : root.Find(path);
    auto* button = node ? node->GetComponent<Button>() : nullptr;
    if (button == nullptr)
        return;
    Handle<Owner> self(owner);
    button->onClick.AddListener([self, handler] {
        if (Owner* alive = self.Get())
            (alive->*handler)();
    });
}

}  // namespace tolvaro
