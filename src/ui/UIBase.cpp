/*
 * Gives screens their default life cycle. Open shows the node; Close hides it and goes on to
 * DestroySelf, which tells the UI manager and, unless the screen is permanent, destroys the node
 * and unloads its bundle. InstantiateRow builds list cells from a screen's own template.
 */
#include "ui/UIBase.h"

#include "data/ResManager.h"
#include "engine/Node.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/UIManager.h"

namespace tolvaro {

void UIBase::Init(const Args&) {}

void UIBase::Open(const Args& args) {
    Show(args);
}

void UIBase::Show(const Args&) {
    node().SetActive(true);
}

void UIBase::Close() {
    Hide();
    DestroySelf();
}

Node& UIBase::InstantiateRow(const UIBase* screen, std::string_view path, Node& parent) {
    Node* row = screen && screen->loader().PrefabObj
                    ? ScreenTemplate::InstantiatePart(*screen->loader().PrefabObj, path, &parent)
                    : nullptr;
    Node& cell = row ? *row : Node::Create("Row", &parent);
    cell.SetActive(true);
    return cell;
}

void UIBase::Hide() {
    node().SetActive(false);
}

void UIBase::DestroySelf() {
    if (_destroyed || node().IsDestroying())
        return;
    // Set before the manager is told, so that a nested DestroySelf call returns at the check
    // above.
    _destroyed = true;
    node().SetActive(false);
    if (UIManager::HasInstance())
        UIManager::Instance().OnUIClosed(*this, _isPermanent);
    if (_isPermanent) {
        // Kept for the next open of its class, which may close it again.
        _destroyed = false;
        return;
    }
    // Copied first, because the loader is part of this component and must not be read once the
    // node is being destroyed.
    std::string bundle = _loader.AssetName;
    Node::Destroy(node());
    if (!bundle.empty() && ResManager::HasInstance())
        ResManager::Instance().UnloadAssetBundle(bundle, true);
}

}  // namespace tolvaro
