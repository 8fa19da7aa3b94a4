#include "player/ShownTexts.h"

#include <algorithm>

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

void Blanks(const Node& node, const std::string& path, std::vector<std::string>& out) {
    if (!node.activeInHierarchy())
        return;
    if (const Text* text = node.GetComponent<Text>()) {
        if (text->text.empty())
            out.push_back(path + " shows nothing");
        else if (text->text.find(" is not found") != std::string::npos)
            out.push_back(path + " shows \"" + text->text + "\"");
    }
    for (size_t i = 0; i < node.childCount(); ++i) {
        const Node& child = *node.GetChild(i);
        Blanks(child, path + "/" + child.name(), out);
    }
}

}  // namespace

void ShownTexts::Tick() {
    const double now = Time::time();
    if (now < _nextLook)
        return;
    _nextLook = now + kEverySeconds;
    std::erase_if(_seen, [](const Seen& s) { return !s.screen; });
    for (const char* layer : kLayers) {
        const Node* root = SceneLoader::FindNode(layer);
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
            if (!it->read && now - it->since >= kSettleSeconds) {
                it->read = true;
                Read(*screen);
            }
        }
    }
}

void ShownTexts::Read(const Node& screen) {
    std::vector<std::string> blanks;
    Blanks(screen, screen.name(), blanks);
    for (const std::string& blank : blanks)
        if (_logged.insert(blank).second)
            Log::Error(kTag, blank);
}

}  // namespace tolvaro::player
