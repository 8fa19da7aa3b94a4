#pragma once

#include <array>
#include <functional>

#include "core/IEventParam.h"
#include "core/IScene.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ScopedConnection.h"
#include "ui/PanelEnum.h"
#include "ui/PanelInterface.h"

namespace tolvaro {

class Node;
class PlayerIslandLoader;
class PlayerIslandManager;
class SlotManager;

// The player's own island with the slot and the side panels. The first entry takes the
// island loader (Handle<PlayerIslandLoader>) as its argument and builds the panels on the
// loaded island; later entries are ready at once. The island panel is the player's island
// manager, which survives scene changes; the scene puts the next island in place when the
// completion sequence asks for it and brings the player back to the slot. The panels stand side
// by side, a screen width apart, and move together: the HUD's bottom bar and swipe drive them.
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

    // Panel operations (the HUD and the game manager call them).
    void switchToPanel(int index, bool anim, int lastIndex);
    // Every panel shifted by `posX` UI units from its resting place (the swipe's drag).
    void movePanel(float posX);
    void preShowPanel(int fromIndex, int toIndex);
    // Every panel slides to its resting place; `moveEnd` runs once, when the first arrives.
    void panelMoveAnim(std::function<void()> moveEnd);
    void disablePanelScroll(int index);
    void enablePanelScroll(int index);
    void showPlayerPanel(bool show);
    // The panel at `index` (null outside 0..4 or before it exists).
    PanelInterface* Panel(int index) const;
    SlotManager* getSlotManager() const;
    // The screen width in UI units: the distance between two neighbouring panels.
    static float ScreenWidth();
    // The player scene from its entry until its release (the HUD's panels belong to it); null
    // outside that.
    static PlayerScene* Entered();

    PanelEnum ShownPanel() const { return _shownPanel; }
    bool playerSceneOnDisplay() const { return _playerSceneOnDisplay; }
    bool Built() const { return static_cast<bool>(_root); }
    Node* Root() const { return _root.Get(); }
    PlayerIslandManager* getPlayerIslandManager() const;

  private:
    void Build(PlayerIslandLoader* loader);
    void InitIsland(Node* islandObj);
    void OnGoToNextIsland(IEventParam* param);
    void OnShowNextIsland(IEventParam* param);
    void StopListening();

    float RestingPlace(int index) const;

    Handle<Node> _root;
    std::array<Handle<Component>, kPanelCount> _panels;
    PanelEnum _shownPanel = PanelEnum::Slot;
    bool _playerSceneOnDisplay = false;
    bool _listening = false;
    // Its event-bus listeners: they end with it.
    ScopedConnections _connections;
};

}  // namespace tolvaro
