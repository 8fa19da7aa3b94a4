#pragma once

namespace tolvaro {

// The keys as per-frame code polls them: whether a key came up in the current frame. Keys are
// named by their character ('T'; letters in either case). Scripted input (tests, replays)
// takes effect in the next frame the engine runs, so a release followed by a Step is seen as
// "up this frame" exactly once. Main thread only.
class Keyboard {
  public:
    static bool GetKeyUp(char key);

    static void Press(char key);
    static void Release(char key);
    // Forgets every state (test fixtures).
    static void Reset();
};

}  // namespace tolvaro
