/*
 * Runs the player's main scene as a row of five panels that move together, one screen width apart.
 * OnPrepareEnter() builds the row the first time, OnEnter() attaches the HUD parts, shows the
 * current panel and starts the event listeners, and OnLeave() hides the panels and stops listening
 * but keeps the nodes for the next entry. _shownPanel is the centre of it: resting places are
 * worked out from it, so after a change the panels have to be moved or slid before the row is
 * right again. The island panel is looked up through its own manager on each use, while the other
 * four are held as handles under the scene's root node.
 */
#include "island/PlayerScene.h"

#include <algorithm>
#include <memory>

#include "cards/CardEntrance.h"
#include "cards/CardPanelController.h"
#include "cards/QKWildCardEntryController.h"
#include "core/CheckMoments.h"
#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/EventParams.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "island/IslandEntrance.h"
#include "island/IslandGuide.h"
#include "island/IslandServices.h"
#include "island/PlayerIslandLoader.h"
#include "island/PlayerIslandManager.h"
#include "profile/HProfileManager.h"
#include "slot/SlotManager.h"
#include "social/RankPanelController.h"
#include "store/ShopPanelController.h"
#include "ui/NodePanel.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "PlayerScene";
// Build() reads this with the same index it compares with PanelEnum, so the names have to stand in
// the enum's order. The island's entry only keeps the places aligned, as Build() skips that index.
constexpr const char* kPanelNames[PlayerScene::kPanelCount] = {"Shop", "Card", "Slot", "Island",
                                                               "Rank"};

// Returned by reference so the callers can assign the pointer as well as read it.
PlayerScene*& EnteredScene() {
    static PlayerScene* scene = nullptr;
    return scene;
}

}  // namespace

PlayerScene* PlayerScene::Entered() {
    return EnteredScene();
}

// Does the same clean-up as Release(), for a scene that goes without it. After a Release() the
// root handle is empty and the listeners are gone, so the steps here find nothing more to do.
PlayerScene::~PlayerScene() {
    // Only this scene's own entry is cleared; if another scene has entered since, its registration
    // stays.
    if (EnteredScene() == this)
        EnteredScene() = nullptr;
    if (IslandEntrance* entrance = IslandEntrance::Find())
        entrance->Forget(*this);
    StopListening();
    if (Node* root = _root.Get(); root && !root->IsDestroying())
        Node::Destroy(*root);
}

float PlayerScene::ScreenWidth() {
    return DeviceHelper::Instance().getScreenSize().x;
}

// The shown panel rests at 0 and the others at whole screen widths to either side. With panel 2
// shown and a width of 1000, panel 0 rests at -2000 and panel 3 at 1000.
float PlayerScene::RestingPlace(int index) const {
    return ScreenWidth() * static_cast<float>(index - static_cast<int>(_shownPanel));
}

// Creates the panels, then the island, then sets up the slot, and lays out the row at the end. The
// loader may be null: the island and slot objects are then passed on as null and the island name
// as empty.
void PlayerScene::Build(PlayerIslandLoader* loader) {
    Node& root = Node::Create("PlayerScene");
    Node& panels = Node::Create("Panels", &root);
    _root = Handle<Node>(&root);
    for (int i = 0; i < kPanelCount; ++i) {
        // The island's entry in _panels stays empty; Panel() answers for that index through the
        // island manager.
        if (i == static_cast<int>(PanelEnum::Island))
            continue;
        // If the controller can't be created, control falls through to the end of the chain, where
        // a plain NodePanel takes the index. The row then still has a panel there to move and
        // show. The shop below works the same way.
        if (i == static_cast<int>(PanelEnum::Card)) {
            if (CardPanelController* album = CardPanelController::Create(panels)) {
                album->node().SetName(kPanelNames[i]);
                album->node().transform().size = {ScreenWidth(), UIManager::UIScreenSize().y};
                _panels[i] = Handle<Component>(album);
                continue;
            }
        }
        if (i == static_cast<int>(PanelEnum::Shop)) {
            if (ShopPanelController* shop = ShopPanelController::Create(panels)) {
                shop->node().SetName(kPanelNames[i]);
                shop->node().transform().size = {ScreenWidth(), UIManager::UIScreenSize().y};
                _panels[i] = Handle<Component>(shop);
                continue;
            }
        }
        Node& panel = Node::Create(kPanelNames[i], &panels);
        if (i == static_cast<int>(PanelEnum::Slot)) {
            _panels[i] = Handle<Component>(&panel.AddComponent<SlotManager>());
        } else if (i == static_cast<int>(PanelEnum::Rank)) {
            auto& rank = panel.AddComponent<RankPanelController>();
            rank.init();
            _panels[i] = Handle<Component>(&rank);
        } else
            _panels[i] = Handle<Component>(&panel.AddComponent<NodePanel>());
    }
    InitIsland(loader ? loader->ObtainIslandObj() : nullptr);
    // Without a loaded profile there is no island id to give, so the slot panel exists but is not
    // initialised here.
    if (SlotManager* slot = getSlotManager();
        slot && HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile())
        slot->Init(HProfileManager::Instance().IslandId(),
                   loader ? loader->ObtainSlotObj() : nullptr,
                   loader ? loader->IslandName() : std::string());
    // Comes last because movePanel() passes over panels that don't exist yet, and they would keep
    // the position they were created with.
    movePanel(0);
}

PanelInterface* PlayerScene::Panel(int index) const {
    if (index < 0 || index >= kPanelCount)
        return nullptr;
    if (index == static_cast<int>(PanelEnum::Island))
        return getPlayerIslandManager();
    // The cast gives null for an empty handle and also for a component that doesn't implement
    // PanelInterface, so callers test one result for both cases.
    return dynamic_cast<PanelInterface*>(_panels[index].Get());
}

SlotManager* PlayerScene::getSlotManager() const {
    return dynamic_cast<SlotManager*>(_panels[static_cast<int>(PanelEnum::Slot)].Get());
}

PlayerIslandManager* PlayerScene::getPlayerIslandManager() const {
    return PlayerIslandManager::Find();
}

// Reuses the island manager when one exists and creates it otherwise. The manager first gets the
// island data of the profile and then the object to show, which may be null.
void PlayerScene::InitIsland(Node* islandObj) {
    if (!HProfileManager::HasInstance() || !HProfileManager::Instance().HasProfile() ||
        !HProfileManager::Instance().Profile().island) {
        Log::Error(kTag, "InitIsland(): the profile has no island");
        return;
    }
    PlayerIslandManager* manager = getPlayerIslandManager();
    if (!manager)
        manager = &PlayerIslandManager::Create();
    manager->Init(*HProfileManager::Instance().Profile().island);
    // The island built from its bundle replaces the one shown before.
    manager->InitIsland(islandObj);
}

void PlayerScene::OnPrepareEnter(const Args& args) {
    // Built() looks at the root handle, so the arguments matter only when there is no root: on the
    // first entry, or on the first one after Release() has reset it.
    if (!Built()) {
        auto loader = ArgAt<Handle<PlayerIslandLoader>>(args, 0);
        if (!loader || !*loader || !(*loader)->IslandLoaded())
            Log::Error(kTag, "OnPrepareEnter(): no loaded island; the scene is built empty");
        // A missing or unloaded island is logged but doesn't stop the entry; Build() runs with
        // whatever loader there is, or with null.
        Build(loader ? loader->Get() : nullptr);
        Log::Info(kTag, "OnPrepareEnter(): panels and island built");
    }
    // Set before EnterReady(), so Entered() already returns this scene when it reports itself
    // ready.
    EnteredScene() = this;
    EnterReady();
}

void PlayerScene::OnEnter(IScene*) {
    _playerSceneOnDisplay = true;
    // A new player starts where the tutorial starts: on the island, before the first building.
    if (IslandGuide::ShowIslandFirst() && _shownPanel != PanelEnum::Island) {
        // The resting places follow from _shownPanel, so the row is laid out again right after the
        // change.
        _shownPanel = PanelEnum::Island;
        movePanel(0);
    }
    // An unset hook and a hook that returns null end in the same error branch. The panels are
    // still shown and the listeners still added below.
    const auto& openHud = islandServices().openHud;
    if (Node* hud = openHud ? openHud(static_cast<int>(_shownPanel)) : nullptr) {
        CardEntrance::AttachTo(*hud);
        QKWildCardEntryController::AttachTo(*hud);
        IslandEntrance::AttachTo(*hud, *this);
    } else {
        Log::Error(kTag, "OnEnter(): the HUD could not be opened; the panels stay where they are");
    }
    showPlayerPanel(true);
    // Keeps a second OnEnter() without an OnLeave() in between from adding the listeners twice,
    // which would run each handler twice per event.
    if (!_listening) {
        _connections += EventManager::Instance().AddListener(EventManager::Keys::OnGoToNextIsland,
                                                             this, &PlayerScene::OnGoToNextIsland);
        _connections += EventManager::Instance().AddListener(EventManager::Keys::OnShowNextIsland,
                                                             this, &PlayerScene::OnShowNextIsland);
        _listening = true;
    }
    Log::Info(kTag, std::string("OnEnter(): shown panel ") + PanelEnumName(_shownPanel));
}

void PlayerScene::OnEnterOver(SceneType prevSceneType) {
    Log::Info(kTag, std::string("OnEnterOver(): from ") + SceneTypeName(prevSceneType));
    // The first entry after login leaves the checks to the slot's first set-up.
    if (prevSceneType == SceneType::None)
        return;
    // Only a return from an attack or a raid sends this extra event, ahead of the pop-up checks.
    // The parameter lives on the stack and is valid only during the call.
    if (prevSceneType == SceneType::Attack || prevSceneType == SceneType::Raid) {
        ReturnToSlotEventParam param;
        param.SceneType = prevSceneType;
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnReturnToSlot, &param);
    }
    checks::ShowReturnMainScenePop();
    EventManager::Instance().TriggerEvent(EventManager::Keys::ReturnToPlayerScene);
}

// Does nothing when the slot is already shown. Otherwise the current panel is passed as the last
// one, read before switchToPanel() overwrites _shownPanel.
void PlayerScene::OnGoToNextIsland(IEventParam*) {
    if (_shownPanel != PanelEnum::Slot)
        switchToPanel(static_cast<int>(PanelEnum::Slot), true, static_cast<int>(_shownPanel));
}

void PlayerScene::OnShowNextIsland(IEventParam*) {
    // The completion sequence loaded the next island into the profile and its loader built it;
    // the island panel shows it and the slot panel is set up for it (its own body and strips,
    // bet and auto-spin thresholds).
    const auto& gameLoader = islandServices().playerIslandLoader;
    // The hook may be unset; the island and the slot then get null objects and an empty name.
    PlayerIslandLoader* loader = gameLoader ? gameLoader() : nullptr;
    InitIsland(loader ? loader->ObtainIslandObj() : nullptr);
    if (SlotManager* slot = getSlotManager()) {
        slot->SetIslandChanged();
        slot->Init(HProfileManager::Instance().IslandId(),
                   loader ? loader->ObtainSlotObj() : nullptr,
                   loader ? loader->IslandName() : std::string());
    }
}

// The flag has to fall together with the connections: if it stayed true, the next OnEnter() would
// skip adding the listeners and the scene would miss its events.
void PlayerScene::StopListening() {
    _connections.Clear();
    _listening = false;
}

void PlayerScene::OnPrepareLeave() {
    LeaveReady();
}

// Neither the nodes nor _shownPanel are touched beyond hiding, so the next entry shows the same
// panel without building. Entered() also keeps returning the scene until Release() or the
// destructor.
void PlayerScene::OnLeave() {
    showPlayerPanel(false);
    _playerSceneOnDisplay = false;
    EventManager::Instance().TriggerEvent(EventManager::Keys::ExitPlayerScene);
    StopListening();
}

// Makes `index` the shown panel, either at once or by sliding. When sliding, the old panel gets
// onLeave() and the new one onPreEnter() before the move, and onEnter() follows on arrival.
// `lastIndex` is used only when sliding.
void PlayerScene::switchToPanel(int index, bool anim, int lastIndex) {
    if (index < 0 || index >= kPanelCount) {
        Log::Error(kTag, "switchToPanel(): no panel " + std::to_string(index));
        return;
    }
    _shownPanel = static_cast<PanelEnum>(index);
    Log::Info(kTag, std::string("switchToPanel(): ") + PanelEnumName(_shownPanel) +
                        (anim ? ", sliding" : ""));
    if (!anim) {
        movePanel(0);
        showPlayerPanel(true);
        if (PanelInterface* shown = Panel(index)) {
            shown->onPreEnter();
            shown->onEnter();
        }
        return;
    }
    // Equal indices mean the row slides back to the panel it was on, for example after a drag that
    // was let go. That panel gets onPreEnter() again but neither onLeave() nor onEnter().
    const bool changed = lastIndex != index;
    if (changed) {
        preShowPanel(lastIndex, index);
        if (PanelInterface* old = Panel(lastIndex))
            old->onLeave(_shownPanel);
    }
    if (PanelInterface* next = Panel(index))
        next->onPreEnter();
    Handle<Node> alive = _root;
    // `alive` is tested first so that no member is read once the root is gone. The index test
    // drops a slide that was overtaken: if a switch to 3 follows one to 1, the first ending finds
    // 3 in _shownPanel and returns, leaving the showing and entering to the second.
    panelMoveAnim([this, alive, index, changed] {
        if (!alive || static_cast<int>(_shownPanel) != index)
            return;
        showPlayerPanel(true);
        if (changed) {
            if (PanelInterface* shown = Panel(index))
                shown->onEnter();
        }
    });
}

// The offset is added to the resting places and not to the current positions, so repeated calls
// don't add up. With panel 2 shown, a width of 1000 and `posX` -300, panel 2 stands at -300 and
// panel 3 at 700.
void PlayerScene::movePanel(float posX) {
    for (int i = 0; i < kPanelCount; ++i) {
        if (PanelInterface* panel = Panel(i))
            panel->movePanel(RestingPlace(i) + posX);
    }
}

// Shows the panels that pass across the screen during a slide, in either direction: from 3 to 0
// that is 0, 1, 2 and 3. Indices outside the row are clamped, so -1 counts as 0.
// showPlayerPanel(true) hides the extra ones when the slide ends.
void PlayerScene::preShowPanel(int fromIndex, int toIndex) {
    const int low = std::clamp(std::min(fromIndex, toIndex), 0, kPanelCount - 1);
    const int high = std::clamp(std::max(fromIndex, toIndex), 0, kPanelCount - 1);
    for (int i = low; i <= high; ++i) {
        if (PanelInterface* panel = Panel(i))
            panel->show();
    }
}

void PlayerScene::panelMoveAnim(std::function<void()> moveEnd) {
    // Every panel gets its own copy of `arrived`, but the copies share this one function, which is
    // how the first arrival can use it up for all of them.
    auto pending = std::make_shared<std::function<void()>>(std::move(moveEnd));
    auto arrived = [pending] {
        if (!*pending)
            return;
        // Taken out and emptied before it runs, so another arrival during the call finds nothing
        // left. The explicit reset is needed because a moved-from std::function is not guaranteed
        // to be empty.
        auto run = std::move(*pending);
        *pending = {};
        run();
    };
    bool sliding = false;
    for (int i = 0; i < kPanelCount; ++i) {
        if (PanelInterface* panel = Panel(i)) {
            panel->panelMoveAnim(RestingPlace(i), arrived);
            sliding = true;
        }
    }
    // With no panel to report an arrival, the end is run directly so the caller's switch still
    // completes.
    if (!sliding)
        arrived();
}

void PlayerScene::disablePanelScroll(int index) {
    if (PanelInterface* panel = Panel(index))
        panel->disableScrollView();
}

void PlayerScene::enablePanelScroll(int index) {
    if (PanelInterface* panel = Panel(index))
        panel->enableScrollView();
}

// With `show` true, the current panel is shown and the others hidden; with false, all of them are
// hidden, the current one included.
void PlayerScene::showPlayerPanel(bool show) {
    for (int i = 0; i < kPanelCount; ++i) {
        PanelInterface* panel = Panel(i);
        if (!panel)
            continue;
        if (show && i == static_cast<int>(_shownPanel))
            panel->show();
        else
            panel->hide();
    }
}

// Takes the scene back to its unbuilt state, so the same object can be entered again with a new
// loader.
void PlayerScene::Release() {
    if (IslandEntrance* entrance = IslandEntrance::Find())
        entrance->Forget(*this);
    StopListening();
    if (Node* root = _root.Get(); root && !root->IsDestroying())
        Node::Destroy(*root);
    // Built() reads this handle, so resetting it is what makes the next OnPrepareEnter() build
    // again.
    _root.Reset();
    _panels = {};
    if (EnteredScene() == this)
        EnteredScene() = nullptr;
    SceneBase::Release();
}

}  // namespace tolvaro
