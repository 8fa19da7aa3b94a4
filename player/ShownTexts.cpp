/*
 * Walks the node trees under four UI layers and logs the labels that are empty or contain " is not
 * found". Look runs at intervals, notes the active screens and queues those it has known long
 * enough. ReadOn runs on every tick and keeps its place in an explicit stack, so a walk can stop
 * at the frame's budget and go on in the next frame. Nodes may go away in between, hence the
 * handles checked at each use.
 */
#include "player/ShownTexts.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"

namespace tolvaro::player {

namespace {

constexpr const char* kTag = "ShownTexts";
// The layers whose children are the screens a player reads.
constexpr const char* kLayers[] = {"UIRoot/PanelRoot", "UIRoot/PopupRoot",
                                   "UIRoot/HighestPopupRoot", "UIRoot/TipsRoot"};

}  // namespace

bool ShownTexts::Due() const {
    return !_visits.empty() || !_toRead.empty() || Time::time() >= _nextLook;
}

void ShownTexts::Tick() {
    if (const double now = Time::time(); now >= _nextLook) {
        _nextLook = now + kEverySeconds;
        Look(now);
    }
    ReadOn();
}

void ShownTexts::Look(double now) {
    // An entry lasts as long as its handle: a screen hidden and shown again keeps `since` and
    // `read`, so it is not queued a second time.
    std::erase_if(_seen, [](const Seen& s) { return !s.screen; });
    _layers.resize(std::size(kLayers));
    for (size_t l = 0; l < _layers.size(); ++l) {
        if (!_layers[l])
            _layers[l] = Handle<Node>(SceneLoader::FindNode(kLayers[l]));
        const Node* root = _layers[l].Get();
        if (!root)
            continue;
        for (size_t i = 0; i < root->childCount(); ++i) {
            Node* screen = root->GetChild(i);
            if (!screen->activeInHierarchy())
                continue;
            auto it = std::find_if(_seen.begin(), _seen.end(),
                                   [screen](const Seen& s) { return s.screen.Get() == screen; });
            if (it == _seen.end()) {
                _seen.push_back({Handle<Node>(screen), now, false});
                continue;
            }
            // A screen first noted at 10.0 is passed over by looks at 10.5 and 11.0 and queued by
            // one at 11.5.
            if (!it->read && now - it->since >= kSettleSeconds) {
                it->read = true;
                _toRead.emplace_back(screen);
            }
        }
    }
}

void ShownTexts::ReadOn() {
    for (size_t budget = kNodesPerFrame; budget > 0;) {
        if (_visits.empty()) {
            if (_toRead.empty())
                return;
            _visits.push_back({_toRead.front(), 0});
            _toRead.erase(_toRead.begin());
            continue;
        }
        const Visit visit = std::move(_visits.back());
        _visits.pop_back();
        const Node* node = visit.node.Get();
        // A node that is gone or hidden costs no budget, and its children are never pushed.
        if (!node || !node->activeInHierarchy())
            continue;
        --budget;
        // Cutting to the depth leaves just the ancestors: after A/B/C, visiting D at depth 1 keeps
        // A and gives A/D.
        _trail.resize(visit.depth);
        _trail.push_back(visit.node);
        if (const Text* text = node->GetComponent<Text>()) {
            std::string blank;
            if (text->text.empty())
                blank = TrailPath() + " shows nothing";
            else if (text->text.find(" is not found") != std::string::npos)
                blank = TrailPath() + " shows \"" + text->text + "\"";
            if (!blank.empty() && _logged.insert(blank).second)
                Log::Error(kTag, blank);
        }
        // Pushed last to first, so that child 0 is popped first and screens are read in child
        // order.
        for (size_t i = node->childCount(); i-- > 0;)
            _visits.push_back({Handle<Node>(node->GetChild(i)), visit.depth + 1});
    }
}

std::string ShownTexts::TrailPath() const {
    std::string path;
    for (const Handle<Node>& step : _trail)
        if (const Node* n = step.Get())
            path += (path.empty() ? "" : "/") + n->name();
    return path;
}

}  // namespace tolvaro::player
