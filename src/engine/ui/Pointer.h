#pragma once

#include "engine/Node.h"
#include "engine/Object.h"

namespace tolvaro {

// The primary pointer as per-frame code polls it: whether it went down or up in the current
// frame, whether it is held, and where it is, in screen pixels with the origin at the bottom
// left. Scripted input (tests, replays) takes effect in the next frame the engine runs, so a
// press followed by a Step is seen as "down this frame" exactly once. Main thread only.
class Pointer {
  public:
    static bool GetDown();
    static bool Held();
    static bool GetUp();
    static Vector2 position();
    // The selectable widget that was under the pointer when it went down, if it still exists.
    static Node* pressedObject();

    static void Press(Vector2 pixels);
    static void MoveTo(Vector2 pixels);
    // Lifts the pointer; a release over the button the press began on clicks it, as a finger's
    // tap does, unless the button stopped taking clicks meanwhile.
    static void Release();
    // Forgets every state (test fixtures).
    static void Reset();

    // The UI world point under a screen pixel: the 640-unit wide canvas centred on the screen.
    static Vector2 ScreenToWorld(Vector2 pixels);
};

}  // namespace tolvaro
