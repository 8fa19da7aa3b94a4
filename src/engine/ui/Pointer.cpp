#include "engine/ui/Pointer.h"

#include <cstdint>

#include "engine/DeviceInfo.h"
#include "engine/Engine.h"
#include "engine/ui/Input.h"
#include "engine/ui/Widgets.h"

namespace tolvaro {
namespace {

struct State {
    Vector2 position;
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
    Handle<Node> pressed;
};

State& S() {
    static State state;
    return state;
}

// The frame a scripted change belongs to: the next one the engine runs (the engine numbers a
// frame with the count of frames completed before it, so inside a frame that is one more).
int64_t TargetFrame() {
    const Engine& engine = Engine::Instance();
    return engine.FrameCount() + (engine.InFrame() ? 1 : 0);
}

bool IsCurrent(int64_t frame) {
    return frame >= 0 && frame == Engine::Instance().FrameCount();
}

Node* SelectableAt(Vector2 world) {
    for (Node* node = Input::RaycastAt(world); node; node = node->parent()) {
        if (node->GetComponent<Selectable>())
            return node;
    }
    return nullptr;
}

}  // namespace

bool Pointer::GetDown() {
    return IsCurrent(S().downFrame);
}

bool Pointer::Held() {
    return S().held;
}

bool Pointer::GetUp() {
    return IsCurrent(S().upFrame);
}

Vector2 Pointer::position() {
    return S().position;
}

Node* Pointer::pressedObject() {
    return S().pressed.Get();
}

void Pointer::Press(Vector2 pixels) {
    State& s = S();
    s.position = pixels;
    s.held = true;
    s.downFrame = TargetFrame();
    s.pressed = Handle<Node>(SelectableAt(ScreenToWorld(pixels)));
}

void Pointer::MoveTo(Vector2 pixels) {
    S().position = pixels;
}

void Pointer::Release() {
    State& s = S();
    if (!s.held)
        return;
    s.held = false;
    s.upFrame = TargetFrame();
    Node* pressed = s.pressed.Get();
    s.pressed.Reset();
    // A click is a release over the widget the press began on, while it still takes clicks.
    if (!pressed || !pressed->activeInHierarchy())
        return;
    auto* button = pressed->GetComponent<Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable())
        return;
    for (Node* hit = Input::RaycastAt(ScreenToWorld(s.position)); hit; hit = hit->parent()) {
        if (hit == pressed) {
            button->Press();
            return;
        }
    }
}

void Pointer::Reset() {
    S() = State{};
}

Vector2 Pointer::ScreenToWorld(Vector2 pixels) {
    const DeviceFacts& facts = DeviceInfo::Get();
    if (facts.screenWidth <= 0)
        return pixels;
    const float scale = 640.0f / static_cast<float>(facts.screenWidth);
    return {(pixels.x - facts.screenWidth * 0.5f) * scale,
            (pixels.y - facts.screenHeight * 0.5f) * scale};
}

}  // namespace tolvaro
