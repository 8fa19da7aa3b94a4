/*
 * Answers questions about what the player sees and owns, for log lines and for deciding the next
 * step. The functions keep no state and read the managers afresh at each call. Those that use a
 * manager ask first whether it exists, and give false, null or a fixed text when it does not.
 */
#include "player/SessionView.h"

#include "app/SceneManager.h"
#include "engine/SceneLoader.h"
#include "profile/HProfileManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro::player {

bool InPlayerScene() {
    using namespace tolvaro;
    if (!SceneManager::HasInstance())
        return false;
    IScene* current = SceneManager::Instance().GetCurrScene();
    return current && current->Type() == SceneType::Player;
}

std::string Purse() {
    using namespace tolvaro;
    if (!HProfileManager::HasInstance())
        return "no profile";
    auto& p = HProfileManager::Instance();
    return "coins " + std::to_string(p.Coins()) + ", spins " + std::to_string(p.Spins()) +
           ", shields " + std::to_string(p.Shields()) + ", stars " + std::to_string(p.Stars());
}

// Null also when the top UI is of another type, so callers must test the result.
tolvaro::TopUIController* Hud() {
    using namespace tolvaro;
    return UIManager::HasInstance()
               ? dynamic_cast<TopUIController*>(UIManager::Instance().topUIController.Get())
               : nullptr;
}

tolvaro::IScene* ShownScene() {
    using namespace tolvaro;
    // While a next scene is set the answer is null, even though the old scene may still be
    // current; InPlayerScene makes no such distinction.
    if (!SceneManager::HasInstance() || SceneManager::Instance().loadingInfo().NextScene)
        return nullptr;
    return SceneManager::Instance().GetCurrScene();
}

std::string OnScreen() {
    std::string line;
    auto add = [&line](const std::string& what) { line += (line.empty() ? "" : ", ") + what; };
    // The notices (the lost connection's among them) sit on the highest layer, over the popups.
    for (const char* layer : {"UIRoot/PopupRoot", "UIRoot/HighestPopupRoot", "UIRoot/GuideRoot"}) {
        Node* root = SceneLoader::FindNode(layer);
        // The root is tested in the loop's condition, so a layer that does not exist adds nothing.
        for (size_t i = 0; root && i < root->childCount(); ++i) {
            Node* child = root->GetChild(i);
            if (!child || !child->activeSelf())
                continue;
            // A notice is listed with its text in quotes, other popups by node name alone.
            const auto* notice = child->GetComponent<NoticeController>();
            add(notice ? std::string(child->name()) + " \"" + notice->contentStr + "\""
                       : std::string(child->name()));
        }
    }
    if (Node* waiting = SceneLoader::FindNode("UIRoot/NetWaiting");
        waiting && waiting->activeSelf())
        add("the network wait");
    return line.empty() ? "no popup" : line;
}

}  // namespace tolvaro::player
