/*
 * Keeps the registered HUD component in one static handle and casts it to the Hud interface on
 * request, with null when none lives.
 */
#include "ui/Hud.h"

#include "engine/Component.h"

namespace tolvaro {
namespace {

Handle<Component>& Registered() {
    static Handle<Component> hud;
    return hud;
}

}  // namespace

Hud* Hud::Current() {
    return dynamic_cast<Hud*>(Registered().Get());
}

Node* Hud::CurrentRoot() {
    Component* hud = Registered().Get();
    return hud ? &hud->node() : nullptr;
}

void Hud::Register(Component& self) {
    Registered() = Handle<Component>(&self);
}

}  // namespace tolvaro
