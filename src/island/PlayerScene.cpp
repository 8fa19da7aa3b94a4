#include "island/PlayerScene.h"

#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "island/PlayerIslandLoader.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "PlayerScene";
constexpr const char* kPanelNames[PlayerScene::kPanelCount] = {"Shop", "Card", "Slot", "Island",
                                                               "Rank"};
}  // namespace

PlayerScene::~PlayerScene() {
    if (Node* root = _root.Get(); root && !root->IsDestroying())
        Node::Destroy(*root);
}

void PlayerScene::Build() {
    Node& root = Node::Create("PlayerScene");
    Node& panels = Node::Create("Panels", &root);
    for (const char* name : kPanelNames)
        Node::Create(name, &panels);
    _root = Handle<Node>(&root);
    if (HProfileManager::HasInstance() && HProfileManager::Instance().profile) {
        Node* slot = panels.Find("Slot");
        slot->AddComponent<SlotManager>().Init(HProfileManager::Instance().IslandId());
    }
}

void PlayerScene::OnPrepareEnter(const Args& args) {
    if (!Built()) {
        auto loader = ArgAt<Handle<PlayerIslandLoader>>(args, 0);
        if (!loader || !*loader || !(*loader)->IslandLoaded())
            Log::Error(kTag, "OnPrepareEnter(): no loaded island; the scene is built empty");
        Build();
        Log::Info(kTag, "OnPrepareEnter(): panels and island built");
    }
    if (GameManager::HasInstance())
        GameManager::Instance().PlayerSceneInstance = this;
    EnterReady();
}

void PlayerScene::OnEnter(IScene*) {
    _playerSceneOnDisplay = true;
    Log::Info(kTag, std::string("OnEnter(): shown panel ") + PanelEnumName(_shownPanel));
}

void PlayerScene::OnEnterOver(SceneType) {
    Log::Info(kTag, "OnEnterOver()");
}

void PlayerScene::OnPrepareLeave() {
    LeaveReady();
}

void PlayerScene::OnLeave() {
    _playerSceneOnDisplay = false;
}

void PlayerScene::switchToPanel(int index, bool, int) {
    if (index < 0 || index >= kPanelCount) {
        Log::Error(kTag, "switchToPanel(): no panel " + std::to_string(index));
        return;
    }
    _shownPanel = static_cast<PanelEnum>(index);
}

void PlayerScene::Release() {
    if (Node* root = _root.Get(); root && !root->IsDestroying())
        Node::Destroy(*root);
    _root.Reset();
    if (GameManager::HasInstance() && GameManager::Instance().PlayerSceneInstance == this)
        GameManager::Instance().PlayerSceneInstance = nullptr;
    SceneBase::Release();
}

}  // namespace tolvaro
