#pragma once

#include "core/IEventParam.h"
#include "core/IScene.h"
#include "engine/Object.h"
#include "ui/PanelEnum.h"

namespace tolvaro {

class Node;
class PlayerIslandLoader;
class PlayerIslandManager;

// The player's own island with the slot and the side panels. The first entry takes the
// island loader (Handle<PlayerIslandLoader>) as its argument and builds the panels on the
// loaded island; later entries are ready at once. The island panel is the player's island
// manager, which survives scene changes; the scene puts the next island in place when the
// completion sequence asks for it and brings the player back to the slot.
class PlayerScene : public SceneBase {
  public:
    static constexpr int kPanelCount = 5;

    PlayerScene() : SceneBase(SceneType::Player) {}
    ~PlayerScene() override;

    void OnPrepareEnter(const Args& args) override;
    void OnEnter(IScene* prevScene) override;
    void OnEnterOver(SceneType prevSceneType) override;
    void OnPrepareLeave() override;
    void OnLeave() override;
    void Release() override;

    void switchToPanel(int index, bool anim, int lastIndex);
    PanelEnum ShownPanel() const { return _shownPanel; }
    bool playerSceneOnDisplay() const { return _playerSceneOnDisplay; }
    bool Built() const { return static_cast<bool>(_root); }
    Node* Root() const { return _root.Get(); }
    PlayerIslandManager* getPlayerIslandManager() const;

  private:
    void Build();
    void InitIsland();
    void OnGoToNextIsland(IEventParam* param);
    void OnShowNextIsland(IEventParam* param);
    void StopListening();

    Handle<Node> _root;
    PanelEnum _shownPanel = PanelEnum::Slot;
    bool _playerSceneOnDisplay = false;
    bool _listening = false;
};

}  // namespace tolvaro
