#pragma once

namespace tolvaro {

// The keys as per-frame code polls them: whether a key went down or came up in the current
// frame, and whether it is held. Keys are named by their character ('T'; letters in upper
// case). Scripted input (tests, replays) takes effect in the next frame the engine runs, so a
// release followed by a Step is seen as "up this frame" exactly once. Main thread only.
class Keyboard {
  public:
    static bool GetKeyDown(char key);
    static bool GetKey(char key);
    static bool GetKeyUp(char key);

    static void Press(char key);
    static void Release(char key);
    // Forgets every state (test fixtures).
    static void Reset();
};

}  // namespace tolvaro
