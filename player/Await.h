#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "player/Part.h"

namespace tolvaro::player {

// The awaits a part's routine is written with. Each waits on the engine clock for what the
// player needs (a node to be there and take touches, a popup, the server's answer, the end of
// an animation) for at most `seconds`, not counting the time the connection was being won
// back (ConnectionNotices); `co_await` yields true once it came, or false once the
// time ran out, after the part gave up naming what never came:
//
//     Routine PlayAlbum(Part& part) {
//         if (!co_await TapWhenReady(part, "UIRoot/PanelRoot/TopUIController000/Bar/CardButton"))
//             co_return;
//         auto* album = ...;
//         if (!co_await Until(part, [&] { return album->Shown(); }, 5, "the album panel"))
//             co_return;
//     }
//
// A condition follows the closure rule stated above WaitUntil in engine/Routine.h.

// The awaiter behind every await: `ready` is asked every frame until it holds or time is up.
class Awaiting {
  public:
    Awaiting(Part& part, std::function<bool()> ready, double seconds, std::string what,
             std::function<bool()> onReady = {});
    bool await_ready();
    void await_suspend(Routine::Handle h);
    // True once `ready` held (and `onReady`, when given, succeeded).
    bool await_resume();

  private:
    Part& _part;
    std::function<bool()> _ready;
    std::function<bool()> _onReady;
    double _deadline;
    std::string _what;
    // `ready` held when last asked: a routine resumes in the frame its wait ended, so asking
    // again (a tap's reach is a walk of the scene) would only repeat the answer.
    bool _came = false;
};

// How long a finger waits for a screen that is on its way before the part gives up.
inline constexpr double kScreenSeconds = 10;
// How long the player waits for the server's answer.
inline constexpr double kServerSeconds = 10;

template <class F>
requires std::is_invocable_r_v<bool, F&> Awaiting Until(Part& part, F condition, double seconds,
                                                        std::string what) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a condition captures by reference only (see Await.h)");
    return Awaiting(part, std::function<bool()>(condition), seconds, std::move(what));
}

// The node (at `path`, see SceneLoader::FindNode) is active and interactable, the screen takes
// touches and nothing covers the node's centre: a tap would reach it.
bool Tappable(Node& node);
bool Tappable(const std::string& path);
// Waits until the node at `path` is tappable.
Awaiting WhenTappable(Part& part, std::string path, double seconds = kScreenSeconds);
// Waits until the node at `path` is tappable and taps it; false (the part gave up) when it
// never became tappable or did not take the tap.
Awaiting TapWhenReady(Part& part, std::string path, double seconds = kScreenSeconds);
// Taps `node` now; false, after the part gave up naming `what` and the miss, when it took no
// tap.
bool Tap(Part& part, Node& node, const std::string& what);
bool Tap(Part& part, const std::string& path);
// Taps the world point `point` now (a guide's hole over something drawn in the world, such as
// an island's price tag); false, after the part gave up, when the tap reached nothing.
bool TapAt(Part& part, Vector2 point, const std::string& what);

// Waits until the player's last touch has been handled (the engine handles a touch in the next
// frame's input pass), for a part that reads at once what the touch set off. Every other await
// waits for it too before it looks.
Awaiting TouchLanded(Part& part);

// True while the screen takes touches (no scene switch or loading island holds them).
bool TouchAllowed();

}  // namespace tolvaro::player
