#include "island/PlayerScene.h"

#include "core/EventManager.h"
#include "core/EventParams.h"
#include "core/app/GameManager.h"
#include "core/app/SceneManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneLoader.h"
#include "island/PlayerIslandLoader.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "PlayerScene";
constexpr const char* kPanelNames[PlayerScene::kPanelCount] = {"Shop", "Card", "Slot", "Island",
                                                               "Rank"};
}  // namespace

PlayerScene::~PlayerScene() {
    StopListening();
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
    InitIsland();
}

PlayerIslandManager* PlayerScene::getPlayerIslandManager() const {
    return SceneLoader::FindComponent<PlayerIslandManager>(true);
}

void PlayerScene::InitIsland() {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().profile ||
        !HProfileManager::Instance().profile->island) {
        Log::Error(kTag, "InitIsland(): the profile has no island");
        return;
    }
    PlayerIslandManager* manager = getPlayerIslandManager();
    if (!manager)
        manager = &PlayerIslandManager::Create();
    manager->Init(*HProfileManager::Instance().profile->island);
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
    if (!_listening) {
        EventManager::Instance().AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                             &PlayerScene::OnGoToNextIsland);
        EventManager::Instance().AddListener(EventManager::Keys::OnShowNextIsland, this,
                                             &PlayerScene::OnShowNextIsland);
        _listening = true;
    }
    Log::Info(kTag, std::string("OnEnter(): shown panel ") + PanelEnumName(_shownPanel));
}

void PlayerScene::OnEnterOver(SceneType prevSceneType) {
    Log::Info(kTag, std::string("OnEnterOver(): from ") + SceneTypeName(prevSceneType));
    if (prevSceneType == SceneType::None)
        return;
    if (prevSceneType == SceneType::Attack || prevSceneType == SceneType::Raid) {
        ReturnToSlotEventParam param;
        param.SceneType = prevSceneType;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnReturnToSlot, &param);
    }
    EventManager::Instance().TriggerEvent(EventManager::Keys::ReturnToPlayerScene);
}

void PlayerScene::OnGoToNextIsland(IEventParam*) {
    if (_shownPanel != PanelEnum::Slot)
        switchToPanel(static_cast<int>(PanelEnum::Slot), true, static_cast<int>(_shownPanel));
}

void PlayerScene::OnShowNextIsland(IEventParam*) {
    // The completion sequence loaded the next island into the profile; the panel shows it.
    InitIsland();
}

void PlayerScene::StopListening() {
    if (!_listening || !EventManager::HasInstance())
        return;
    EventManager::Instance().RemoveListener(EventManager::Keys::OnGoToNextIsland, this,
                                            &PlayerScene::OnGoToNextIsland);
    EventManager::Instance().RemoveListener(EventManager::Keys::OnShowNextIsland, this,
                                            &PlayerScene::OnShowNextIsland);
    _listening = false;
}

void PlayerScene::OnPrepareLeave() {
    LeaveReady();
}

void PlayerScene::OnLeave() {
    _playerSceneOnDisplay = false;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ExitPlayerScene);
    StopListening();
}

void PlayerScene::switchToPanel(int index, bool, int) {
    if (index < 0 || index >= kPanelCount) {
        Log::Error(kTag, "switchToPanel(): no panel " + std::to_string(index));
        return;
    }
    _shownPanel = static_cast<PanelEnum>(index);
}

void PlayerScene::Release() {
    StopListening();
    if (Node* root = _root.Get(); root && !root->IsDestroying())
        Node::Destroy(*root);
    _root.Reset();
    if (GameManager::HasInstance() && GameManager::Instance().PlayerSceneInstance == this)
        GameManager::Instance().PlayerSceneInstance = nullptr;
    SceneBase::Release();
}

}  // namespace tolvaro
