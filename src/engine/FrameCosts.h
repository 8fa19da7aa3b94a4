#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaro {

// What the engine's frames cost the main thread in CPU time, as the running client reports it
// about itself and as the frame benchmark reads it, with the same clock: while recording,
// every Step's thread CPU time under the label the labeller gives the frame (by default the
// active scene's name), and the CPU time spent in named parts of a frame (Part). Frames fall in
// two classes, both reported: a work frame ran a task handed over from another thread (a
// download's end) or did what MarkWork tells (a server message handled, a touch made or
// delivered, a screen opened or closed, the settings written); every other frame is quiet, the
// frame a player who only looks at the screen meets. Main thread only.
class FrameCosts {
  public:
    struct Summary {
        size_t frames = 0;
        double p50Us = 0, p99Us = 0, meanUs = 0;
    };

    // Starts recording afresh (what was recorded before is dropped); Stop keeps what was
    // recorded.
    static void Start();
    static void Stop();
    static bool Recording();
    // Stops recording and forgets the recordings, the parts and the labeller.
    static void Reset();
    // Names each recorded frame once it has run; null: the active scene's name.
    static void SetLabeller(std::function<std::string()> labeller);

    enum class Frames { All, Quiet, Work };
    // A frame's whole CPU time, or the client's own: the whole less its outside parts.
    enum class Cost { Whole, ClientOnly };
    // Frames under `label` (empty: every frame) of one class, or all of them.
    static Summary Of(std::string_view label, Frames which, Cost cost = Cost::Whole);
    // A part's CPU time over that of every recorded frame; 0 when nothing was recorded.
    static double PartShare(std::string_view part);
    // One line per label and class (every frame, the quiet ones, the work ones: count, p50,
    // p99, mean), once an outside part was recorded a line per label for the client's own cost
    // of its quiet frames, and one per part with its share of the frames' CPU time.
    static std::string Report();

    // The frame that runs now is a work frame. Outside a frame it has no effect: what runs
    // between frames is no frame's cost.
    static void MarkWork();

    // Engine internals: the thread's CPU clock as a frame begins (0 when not recording), and
    // the frame's end.
    static int64_t BeginFrame();
    static void EndFrame(int64_t beginNs, bool quiet);

    // Whose work a part is: the client's, or done to the client from outside it (the scripted
    // player standing in for a person's eyes and hands), which a real player's frame would not
    // hold.
    enum class Source { Client, Outside };

    // Adds the CPU time from its construction to its end to the part `name` (a literal): the
    // wall-clock time it took, in a frame scaled by that frame's CPU time over its wall-clock
    // time, so a part costs two cheap clock reads and not two system calls.
    class Part {
      public:
        explicit Part(const char* name, Source source = Source::Client);
        ~Part();
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;

      private:
        const char* _name;
        Source _source;
        int64_t _beginNs;
    };
};

}  // namespace tolvaro
