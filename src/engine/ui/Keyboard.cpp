#include "engine/ui/Keyboard.h"

#include <cctype>
#include <cstdint>
#include <map>

#include "engine/Engine.h"

namespace tolvaro {
namespace {

struct KeyState {
    bool held = false;
    int64_t upFrame = -1;
};

std::map<char, KeyState>& Keys() {
    static std::map<char, KeyState> keys;
    return keys;
}

char Normal(char key) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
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

const KeyState* Find(char key) {
    auto it = Keys().find(Normal(key));
    return it == Keys().end() ? nullptr : &it->second;
}

}  // namespace

bool Keyboard::GetKeyUp(char key) {
    const KeyState* state = Find(key);
    return state && IsCurrent(state->upFrame);
}

void Keyboard::Press(char key) {
    Keys()[Normal(key)].held = true;
}

void Keyboard::Release(char key) {
    KeyState& state = Keys()[Normal(key)];
    if (!state.held)
        return;
    state.held = false;
    state.upFrame = TargetFrame();
}

void Keyboard::Reset() {
    Keys().clear();
}

}  // namespace tolvaro
