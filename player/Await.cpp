#include "player/Await.h"

#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Input.h"
#include "player/ConnectionNotices.h"
#include "player/PlayerCost.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

namespace {

// The clock a part's waits run on: the run's time less the time the connection was being won
// back, during which nothing the part waits for can come.
double PlayTime() {
    return Time::time() - ConnectionNotices::LostSeconds();
}

// A touch the player made is handled in the next frame's input pass; until then what it sets
// off has not happened, and the player looks again only after.
bool Landed() {
    return !Input::Pending();
}

}  // namespace

Awaiting::Awaiting(Part& part, std::function<bool()> ready, double seconds, std::string what,
                   std::function<bool()> onReady)
    : _part(part),
      _ready(std::move(ready)),
      _onReady(std::move(onReady)),
      _deadline(PlayTime() + seconds),
      _what(std::move(what)) {}

bool Awaiting::await_ready() {
    PlayerCost cost;
    _came = Landed() && _ready();
    return _came;
}

void Awaiting::await_suspend(Routine::Handle h) {
    // The awaiter lives in the routine's frame until it resumes. What it waits for is the
    // player's looking, asked in the routines' pass of every frame.
    WaitUntil wait(std::function<bool()>([this] {
        if (!Landed())
            return false;
        PlayerCost cost;
        _came = _ready();
        return _came || PlayTime() >= _deadline;
    }));
    wait.await_suspend(h);
}

bool Awaiting::await_resume() {
    if (!_came) {
        _part.GiveUp(_what + " never came");
        return false;
    }
    return !_onReady || _onReady();
}

bool TouchAllowed() {
    if (!UIManager::HasInstance())
        return false;
    const InteractMaskController* mask = UIManager::Instance().interactMask.Get();
    return !mask || !mask->isForbidTouch();
}

bool Tappable(Node& node) {
    if (!node.activeInHierarchy() || !TouchAllowed())
        return false;
    auto* selectable = node.GetComponent<Selectable>();
    if (selectable && (!selectable->isActiveAndEnabled() || !selectable->IsInteractable()))
        return false;
    // What a finger would hit at the node's centre: the node itself once nothing (a popup on
    // its way in, a mask) covers it.
    PlayerCost cost;
    for (Node* hit = Input::RaycastAt(WorldRectOf(node).center()); hit; hit = hit->parent())
        if (hit == &node)
            return true;
    return false;
}

bool Tappable(const std::string& path) {
    Node* node = SceneLoader::FindNode(path);
    return node && Tappable(*node);
}

Awaiting WhenTappable(Part& part, std::string path, double seconds) {
    std::function<bool()> ready = [path] { return Tappable(path); };
    return Awaiting(part, std::move(ready), seconds, path + " to take touches");
}

Awaiting TouchLanded(Part& part) {
    return Awaiting(
        part, [] { return true; }, kScreenSeconds, "the touch to land");
}

Awaiting TapWhenReady(Part& part, std::string path, double seconds) {
    std::function<bool()> ready = [path] { return Tappable(path); };
    std::function<bool()> tap = [&part, path] { return Tap(part, path); };
    return Awaiting(part, std::move(ready), seconds, path + " to take touches", std::move(tap));
}

bool Tap(Part& part, Node& node, const std::string& what) {
    PlayerCost cost;
    if (Input::Tap(node))
        return true;
    part.GiveUp(what + " took no tap: " + Input::LastMiss());
    return false;
}

bool TapAt(Part& part, Vector2 point, const std::string& what) {
    PlayerCost cost;
    if (Input::TapAt(point))
        return true;
    part.GiveUp("the tap on " + what + " missed: " + Input::LastMiss());
    return false;
}

bool Tap(Part& part, const std::string& path) {
    PlayerCost cost;
    if (Input::Tap(path))
        return true;
    part.GiveUp(path + " took no tap: " + Input::LastMiss());
    return false;
}

}  // namespace tolvaro::player
